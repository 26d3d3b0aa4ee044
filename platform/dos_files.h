// File names the DOS way on a modern system. Names typed by the user or taken
// from the configuration use '\' between directories and ignore case; every
// file access of the system goes through these functions so such names find
// the files that are really there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The host path for a DOS-style name. '\' and '/' both separate directories.
// Each component is taken as it stands when an entry of exactly that name
// exists, otherwise the first entry (in sorted order) that matches it
// ignoring case; a component with no match is kept as given, so a new file is
// created with the name as written.
std::string resolveDosPath(std::string_view dosName);

// fopen of the resolved name. A directory is never opened: it is not a file.
// Pipes, FIFOs and devices are opened as they are, so a program's input may
// come from one (opening a FIFO waits for its writer).
std::FILE* dosOpen(const char* dosName, const char* mode);

// The resolved name opened for binary reading, only when it is a regular
// file. A FIFO, a device, a socket or a directory counts as a file that cannot
// be opened, and the open never waits for one: configuration, tile and level
// files come from here, so a name that stands for an endless or blocking
// stream cannot hang a program.
std::FILE* dosOpenRegular(const char* dosName);

enum class ReadResult {
    Read,       // the whole stream is in bytes
    CannotOpen, // missing, or not something the reader takes
    TooLarge,   // more than the limit: no valid input is that long
    ReadError,
};

// Reads a stream to its end, but never more than maxBytes + 1 bytes, so an
// endless or oversized input is refused before it costs more memory than a
// valid one.
ReadResult readAtMost(std::FILE* file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// The whole of a regular file (as dosOpenRegular takes it) of at most maxBytes.
ReadResult dosReadRegularFile(const char* dosName, std::size_t maxBytes,
                              std::vector<std::uint8_t>& bytes);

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

// Writing a file so that a failure never destroys what was there. Where it
// can, the bytes go to a temporary file beside the target, which takes the
// old file's owner, group and rights and is renamed over it at the end; the
// temporary file has no name until then where the file system allows, and
// otherwise its name is removed on the signals that end a program, so none is
// ever left behind. Where a rename would lose something the old file had (its
// owner, group or rights, its other hard links, an access list) or cannot be
// done (a device, a FIFO, an open descriptor such as /dev/stdout, a directory
// the user may not write), the new contents are first made complete in an
// unnamed scratch file and then written over the target in place, as a plain
// open for writing would. Symbolic links are followed as far as opening the
// name for writing may follow them: not a link that another user planted in a
// sticky, world-writable directory, and never into a missing directory.
// While a write is pending, a file size limit makes writes fail instead of
// ending the program.
struct ReplacementFile {
    std::FILE* file = nullptr; // write here between begin and commit
    std::string tempPath;      // the temporary file's name, while it has one
    std::string targetPath;    // the file written, links followed
    // Set after beginReplacement: whether commit forces the bytes to disk
    // before the rename. A caller that writes a new file, with no older one
    // that a crash could leave damaged, may clear it to save the wait.
    bool syncToDisk = true;
    // Set by beginReplacement: whether a file of the target's name was there.
    bool targetExisted = false;
    // Set by beginReplacement: whether commit writes over the target in place.
    bool inPlace = false;

    // Kept for commit and abandon.
    int dirFd = -1;    // the target's directory, when replacing
    int targetFd = -1; // the target open for writing, when writing in place
    int cleanupSlot = -1;
    bool unnamed = false;
};

// Prepares the write. Returns 0, or 1 when the target cannot be written: no
// such directory, no rights, a directory, a file the user may not write, a
// link that may not be followed, a name the system refuses.
int beginReplacement(ReplacementFile& out, const char* dosName);

// The same for a host path taken exactly as written, with no DOS name
// matching: for programs whose file names are ordinary paths.
int beginPathReplacement(ReplacementFile& out, const std::string& hostPath);

// Puts the bytes written to out.file in the target's place: renamed over it
// (forced to disk first when syncToDisk is set), or written over it in place.
// Returns 0, or 1 after any write, flush or rename failure; a failed rename
// changes nothing, and a failed write in place is reported all the same.
int commitReplacement(ReplacementFile& out);

// Drops what was written; the target is untouched. Harmless after a commit.
void abandonReplacement(ReplacementFile& out);

// For tests of file systems that lack unnamed temporary files: when false,
// the temporary file beside the target has a name from the start.
extern bool unnamedTemporariesAllowed;
