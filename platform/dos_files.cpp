/*
 * Turns names written the DOS way into host paths by walking them one component at a time and
 * matching each against a sorted directory listing: an exact name first, then a case-insensitive
 * match. The same listings serve the wildcard search, which splits both name and pattern at their
 * last dot. A write goes through a ReplacementFile: beginPathReplacement makes a temporary file in
 * the target's directory and the caller writes to its file. Then commitReplacement renames it over
 * the target, or abandonReplacement removes it, so a failed write leaves the old file as it was.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Uses lstat, so a link whose target is missing still counts as present, and its component is kept
// exactly as written.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Uses stat, which follows links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names in a directory ("" means the current one), without "." and "..". A directory that
// cannot be opened gives an empty list. Sorting by bytes makes the case-insensitive pick stable:
// of "a.pcx" and "A.PCX", "A.PCX" comes first.
std::vector<std::string> sortedEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The directory prefix of a host path, as a path to open ("" means ".").
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string resolveComponent(const std::string& dir, const std::string& component) {
    // An exact name, "." or ".." is used as it stands without listing the directory. Otherwise the
    // first case-insensitive match is taken, and with none the component is kept, so a new file
    // gets the name as typed.
    if (component == "." || component == ".." || exists(joinPath(dir, component))) return component;
    for (const std::string& entry : sortedEntries(dir))
        if (::strcasecmp(entry.c_str(), component.c_str()) == 0) return entry;
    return component;
}

// One part (name or extension) of a DOS wildcard match.
bool partMatches(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    // A '*' accepts the rest of the part, even nothing. Example: "KZ?" against "KZ" passes the '?'
    // beyond the end and matches; "KZ" against "KZ1" runs out of pattern at i = 2, and the final
    // check fails.
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        if (p == '*') return true;
        if (i >= part.size()) {
            // Past the end of the name only '?' (standing for nothing) may follow.
            if (p != '?') return false;
            continue;
        }
        if (p != '?' && std::toupper(static_cast<unsigned char>(p)) !=
                            std::toupper(static_cast<unsigned char>(part[i])))
            return false;
    }
    // Fails when the pattern ran out before the name did.
    return i >= part.size();
}

void splitExtension(std::string_view name, std::string_view& base, std::string_view& ext) {
    // Splits at the last dot, so "A.B.PCX" gives "A.B" and "PCX". A name without a dot has an
    // empty extension, so a pattern "*" with no dot matches only such names, while "*.*" matches
    // any name.
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        base = name;
        ext = {};
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

} // namespace

std::string resolveDosPath(std::string_view dosName) {
    std::string result;
    std::size_t i = 0;
    // Leading separators become one root '/', so "\\DATA" is resolved from the root as an absolute
    // path.
    if (!dosName.empty() && isSeparator(dosName[0])) {
        result.assign(1, '/');
        while (i < dosName.size() && isSeparator(dosName[i])) ++i;
    }
    while (i < dosName.size()) {
        std::size_t end = i;
        while (end < dosName.size() && !isSeparator(dosName[end])) ++end;
        std::string component(dosName.substr(i, end - i));
        // Empty components from doubled separators are skipped. Each component is resolved inside
        // the real names of the ones before it, so "pics\A.PCX" can find "Pics/a.pcx".
        if (!component.empty()) result = joinPath(result, resolveComponent(result, component));
        i = end;
        while (i < dosName.size() && isSeparator(dosName[i])) ++i;
    }
    // A trailing separator is kept as '/', so the name stays marked as a directory: "PICS\" gives
    // "Pics/".
    if (!dosName.empty() && isSeparator(dosName.back()) && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::FILE* dosOpen(const char* dosName, const char* mode) {
    std::string path = resolveDosPath(dosName);
    struct stat st;
    // Directories are refused before fopen, because opening a directory for reading can succeed on
    // POSIX systems.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool dosIsFile(const char* dosName) {
    return isRegularFile(resolveDosPath(dosName));
}

bool dosNameMatches(std::string_view pattern, std::string_view name) {
    std::string_view patternBase, patternExt, nameBase, nameExt;
    splitExtension(pattern, patternBase, patternExt);
    splitExtension(name, nameBase, nameExt);
    return partMatches(patternBase, nameBase) && partMatches(patternExt, nameExt);
}

int dosFindFirst(std::string_view pattern, std::string& foundName) {
    // The directory part keeps its trailing separator. A pattern with no separator is searched in
    // the current directory.
    std::size_t cut = pattern.find_last_of("\\/");
    std::string dir;
    std::string_view filePattern = pattern;
    if (cut != std::string_view::npos) {
        dir = resolveDosPath(pattern.substr(0, cut + 1));
        filePattern = pattern.substr(cut + 1);
    }
    for (const std::string& entry : sortedEntries(dir)) {
        // Names beginning with '.' are skipped, among them the temporaries that
        // beginPathReplacement creates. readdir never gives an empty name, so entry[0] exists.
        if (entry[0] == '.' || !dosNameMatches(filePattern, entry)) continue;
        if (!isRegularFile(joinPath(dir, entry))) continue;
        foundName = entry;
        return 0;
    }
    return 1;
}

int beginReplacement(ReplacementFile& out, const char* dosName) {
    return beginPathReplacement(out, resolveDosPath(dosName));
}

int beginPathReplacement(ReplacementFile& out, const std::string& hostPath) {
    // Resets out first, so nothing from an earlier use, such as an old stream or tempPath, reaches
    // commit or abandon.
    out = ReplacementFile{};
    out.targetPath = hostPath;
    struct stat st;
    // A link to a level stays a link: the file it points to is replaced.
    if (::lstat(out.targetPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // For a link whose target is missing, realpath fails. The link's own path then stays the
        // target, and the rename at commit replaces the link itself.
        if (char* real = ::realpath(out.targetPath.c_str(), nullptr)) {
            out.targetPath = real;
            std::free(real);
        }
    }
    // An empty name, as resolveDosPath gives for "", cannot be written.
    if (out.targetPath.empty()) return 1;
    if (::stat(out.targetPath.c_str(), &st) == 0) {
        // Only a file the user may write is replaced (not a directory, not
        // one marked read-only), as if it were opened for writing in place.
        if (!S_ISREG(st.st_mode) || ::access(out.targetPath.c_str(), W_OK) != 0) return 1;
        out.targetExisted = true;
    } else if (errno != ENOENT) {
        return 1; // a name the system refuses, or a path it cannot search
    }
    std::size_t slash = out.targetPath.rfind('/');
    // The temporary goes in the target's own directory, so the final rename stays within one file
    // system. A bare name puts it in the current directory.
    std::string dir = slash == std::string::npos ? "" : out.targetPath.substr(0, slash + 1);
    out.tempPath = dir + ".orvandel-XXXXXX";
    // mkstemp fills in the six X's and creates the file readable and writable by its owner only.
    // It fails, for instance, when the directory is missing or not writable.
    int fd = ::mkstemp(out.tempPath.data());
    if (fd < 0) return 1;
    // When no stream can be made, the descriptor is closed and the temporary removed, so nothing
    // is left behind.
    out.file = ::fdopen(fd, "wb");
    if (!out.file) {
        ::close(fd);
        ::unlink(out.tempPath.c_str());
        return 1;
    }
    return 0;
}

int commitReplacement(ReplacementFile& out) {
    if (!out.file) return 1;
    // The flush pushes out buffered bytes, so a write cut short by a full disk or a size limit is
    // caught here even when the earlier fwrite calls reported success.
    bool ok = std::fflush(out.file) == 0 && !std::ferror(out.file);
    int fd = ::fileno(out.file);
    // New files get the usual rights for the user's umask; an existing file
    // keeps its own.
    struct stat st;
    mode_t mode;
    if (::stat(out.targetPath.c_str(), &st) == 0) {
        // Takes the permission bits of the file that is there at commit time.
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and restored at once. With
        // umask 022, a new file gets 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The temporary needs these rights because mkstemp made it 0600. fsync runs only when
    // syncToDisk asks for it.
    ok = ok && ::fchmod(fd, mode) == 0 && (!out.syncToDisk || ::fsync(fd) == 0);
    // fclose runs even after an earlier failure, so the stream is always released, and its own
    // result counts too.
    ok = std::fclose(out.file) == 0 && ok;
    out.file = nullptr;
    // Nothing is renamed unless every earlier step succeeded. Any failure removes the temporary
    // and leaves the target untouched.
    ok = ok && std::rename(out.tempPath.c_str(), out.targetPath.c_str()) == 0;
    if (!ok) ::unlink(out.tempPath.c_str());
    return ok ? 0 : 1;
}

void abandonReplacement(ReplacementFile& out) {
    // Closes the stream if it is still open, then deletes the temporary's name. After a commit the
    // file is null, so it is not closed a second time.
    if (out.file) std::fclose(out.file);
    out.file = nullptr;
    if (!out.tempPath.empty()) ::unlink(out.tempPath.c_str());
}
