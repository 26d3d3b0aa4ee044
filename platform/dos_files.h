// File names the DOS way on a modern system. Names typed by the user or taken
// from the configuration use '\' between directories and ignore case; every
// file access of the system goes through these functions so such names find
// the files that are really there.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The host path for a DOS-style name. '\' and '/' both separate directories.
// Each component is taken as it stands when an entry of exactly that name
// exists, otherwise the first entry (in sorted order) that matches it
// ignoring case; a component with no match is kept as given, so a new file is
// created with the name as written.
std::string resolveDosPath(std::string_view dosName);

// fopen of the resolved name. A directory is never opened: it is not a file.
std::FILE* dosOpen(const char* dosName, const char* mode);

// True when the resolved name is an existing regular file.
bool dosIsFile(const char* dosName);

// Whether a bare file name matches a DOS wildcard pattern, ignoring case.
// Name and extension are matched apart; '?' stands for one character, or for
// none past the end of the part ("KZ?" matches "KZ1" and "KZ"); '*' stands
// for the rest of the part.
bool dosNameMatches(std::string_view pattern, std::string_view name);

// The first regular file, in sorted order, whose name matches the pattern's
// last component; the part before it names the directory. Directories and
// names beginning with '.' never match. Returns 0 and the bare name as it is
// on disk, or 1 when nothing matches.
int dosFindFirst(std::string_view pattern, std::string& foundName);

// Writing a file so that it replaces its old contents only when everything
// was written: the bytes go to a temporary file beside the target, which is
// renamed over the target at the end. On any failure the old file stays as it
// was and no temporary file is left behind.
struct ReplacementFile {
    std::FILE* file = nullptr; // write here between begin and commit
    std::string tempPath;
    std::string targetPath;
    // Set after beginReplacement: whether commit forces the bytes to disk
    // before the rename. A caller that writes a new file, with no older one
    // that a crash could leave damaged, may clear it to save the wait.
    bool syncToDisk = true;
    // Set by beginReplacement: whether a file of the target's name was there.
    bool targetExisted = false;
};

// Creates the temporary file. Returns 0, or 1 when it cannot be created (no
// such directory, no rights) or the target may not be replaced (a directory,
// a file the user may not write, a name the system refuses).
int beginReplacement(ReplacementFile& out, const char* dosName);

// The same for a host path taken exactly as written, with no DOS name
// matching: for programs whose file names are ordinary paths.
int beginPathReplacement(ReplacementFile& out, const std::string& hostPath);

// Flushes the bytes to disk and renames the temporary file over the target,
// keeping an existing target's permission bits. Returns 0, or 1 after any
// write, flush or rename failure, in which case nothing is changed.
int commitReplacement(ReplacementFile& out);

// Drops the temporary file; the target is untouched.
void abandonReplacement(ReplacementFile& out);
