#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
    if (component == "." || component == ".." || exists(joinPath(dir, component))) return component;
    for (const std::string& entry : sortedEntries(dir))
        if (::strcasecmp(entry.c_str(), component.c_str()) == 0) return entry;
    return component;
}

// One part (name or extension) of a DOS wildcard match.
bool partMatches(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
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
    return i >= part.size();
}

void splitExtension(std::string_view name, std::string_view& base, std::string_view& ext) {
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
    if (!dosName.empty() && isSeparator(dosName[0])) {
        result.assign(1, '/');
        while (i < dosName.size() && isSeparator(dosName[i])) ++i;
    }
    while (i < dosName.size()) {
        std::size_t end = i;
        while (end < dosName.size() && !isSeparator(dosName[end])) ++end;
        std::string component(dosName.substr(i, end - i));
        if (!component.empty()) result = joinPath(result, resolveComponent(result, component));
        i = end;
        while (i < dosName.size() && isSeparator(dosName[i])) ++i;
    }
    if (!dosName.empty() && isSeparator(dosName.back()) && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::FILE* dosOpen(const char* dosName, const char* mode) {
    std::string path = resolveDosPath(dosName);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

std::FILE* dosOpenRegular(const char* dosName) {
    std::string path = resolveDosPath(dosName);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before the
    // test below could turn it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

ReadResult readAtMost(std::FILE* file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::uint8_t buffer[65536];
    while (bytes.size() <= maxBytes) {
        std::size_t want = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
        std::size_t n = std::fread(buffer, 1, want, file);
        // Grown in steps as usual, but never past the limit, so an endless
        // stream costs no more than the largest valid input.
        if (bytes.size() + n > bytes.capacity())
            bytes.reserve(std::min(maxBytes + 1, std::max(bytes.size() + n, 2 * bytes.capacity())));
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (n < want) break;
    }
    if (std::ferror(file)) return ReadResult::ReadError;
    return bytes.size() > maxBytes ? ReadResult::TooLarge : ReadResult::Read;
}

ReadResult dosReadRegularFile(const char* dosName, std::size_t maxBytes,
                              std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = dosOpenRegular(dosName);
    if (!file) return ReadResult::CannotOpen;
    ReadResult result = readAtMost(file, maxBytes, bytes);
    std::fclose(file);
    return result;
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
    std::size_t cut = pattern.find_last_of("\\/");
    std::string dir;
    std::string_view filePattern = pattern;
    if (cut != std::string_view::npos) {
        dir = resolveDosPath(pattern.substr(0, cut + 1));
        filePattern = pattern.substr(cut + 1);
    }
    for (const std::string& entry : sortedEntries(dir)) {
        if (entry[0] == '.' || !dosNameMatches(filePattern, entry)) continue;
        if (!isRegularFile(joinPath(dir, entry))) continue;
        foundName = entry;
        return 0;
    }
    return 1;
}
