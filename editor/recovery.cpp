#include "editor/recovery.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>

#include "editor/edit_history.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "platform/clock.h"
#include "platform/dos_files.h"

namespace {

constexpr long DefaultIntervalSeconds = 30;
constexpr std::uint32_t MaxCopyAgeSeconds = 30u * 24 * 60 * 60;
constexpr const char* UnnamedCopy = "UNNAMED";

// One copy of this run.
struct Copy {
    int screen = 0;
    std::string levelName; // the level's file name when it was copied
    std::string path;      // chosen at the first write
    bool onDisk = false;
    // False once File -> New or Open replaced the level: the copy then keeps
    // what was replaced and is never written again.
    bool live = true;
    LevelGrid written; // what the file holds, when onDisk
};

struct Recovery {
    std::list<Copy> copies;
    std::string dirOverride;
    long intervalMs = DefaultIntervalSeconds * 1000;
    std::optional<std::uint64_t> dueAtMs;
    bool warned = false;
    bool reported = false;
};
Recovery state;

LevelGrid* gridOf(int screen) {
    return screen == 1 ? libraryLevel : workLevel;
}

// Many slashes in a row are one; the name resolver writes them so, and the
// path must come back from it unchanged.
std::string collapseSlashes(const std::string& path) {
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out += c;
    return out;
}

// The level's name as the start of a file name: anything that could act as a
// directory separator (a name found on disk may hold a '\') becomes '_'.
std::string copyBaseName(const std::string& levelName) {
    if (levelName.empty()) return UnnamedCopy;
    std::string base = levelName;
    for (char& c : base) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return base;
}

bool allDigits(const std::string& s, std::size_t from, std::size_t count) {
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Whether a file name has the form of a copy: NAME.YYYYMMDD-HHMMSS, with a
// "-N" behind it when that name was taken.
bool looksLikeCopy(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::size_t t = dot + 1;
    if (!allDigits(name, t, 8) || name.size() < t + 15 || name[t + 8] != '-' ||
        !allDigits(name, t + 9, 6))
        return false;
    if (name.size() == t + 15) return true;
    return name[t + 15] == '-' && name.size() > t + 16 &&
           allDigits(name, t + 16, name.size() - t - 16);
}

// Creates the directory and its parents, private to the user as the XDG
// rules ask. Returns 0 or an errno value.
int makeDirectories(const std::string& dir) {
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        const std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

void warnOnce(const std::string& dir, const char* why) {
    if (state.warned) return;
    state.warned = true;
    std::fprintf(
        stderr, "orvandel: cannot keep recovery copies in %s: %s\n",
        dir.empty() ? "(no directory: neither XDG_STATE_HOME nor HOME is set)" : dir.c_str(), why);
}

bool pathTaken(const std::string& path) {
    for (const Copy& c : state.copies)
        if (c.path == path) return true;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// A name for a new copy that no file has, of this run or an earlier one. The
// writer takes file names the DOS way, so only a name that it would take as
// it stands will do.
std::string chooseCopyPath(const std::string& dir, const std::string& levelName) {
    const LocalDateTime now = localDateTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const std::string first = dir + copyBaseName(levelName) + "." + stamp;
    for (int n = 1; n < 100; ++n) {
        const std::string path = n == 1 ? first : first + "-" + std::to_string(n);
        if (!pathTaken(path) && resolveDosPath(path) == path) return path;
    }
    return "";
}

// Writes the grid to the copy's file: temporary file, flush, rename.
int writeCopyFile(const std::string& path, const LevelGrid& grid) {
    std::uint8_t bytes[LevelFileBytes];
    gridToBytes(grid, bytes);
    ReplacementFile out;
    errno = 0;
    if (beginReplacement(out, path.c_str()) != 0) return errno ? errno : EIO;
    if (std::fwrite(bytes, 1, sizeof bytes, out.file) != sizeof bytes) {
        const int error = errno ? errno : EIO;
        abandonReplacement(out);
        return error;
    }
    if (commitReplacement(out) != 0) return errno ? errno : EIO;
    return 0;
}

Copy* liveCopy(int screen, const std::string& name) {
    for (Copy& c : state.copies)
        if (c.live && c.screen == screen && c.levelName == name) return &c;
    return nullptr;
}

// Whether the level on the screen has changes that its copy does not hold.
bool needsCopy(int screen, const char* name) {
    if (gridOf(screen) == nullptr || !levelModified(screen)) return false;
    const Copy* c = liveCopy(screen, name);
    return c == nullptr || !c->onDisk ||
           std::memcmp(&c->written, gridOf(screen), sizeof(LevelGrid)) != 0;
}

int writeCopy(int screen, const char* name) {
    Copy* c = liveCopy(screen, name);
    if (c == nullptr) {
        c = &state.copies.emplace_back();
        c->screen = screen;
        c->levelName = name;
    }
    const std::string dir = recoveryDirectory();
    if (c->path.empty()) {
        if (dir.empty()) {
            warnOnce(dir, "no place for them");
            return 1;
        }
        if (const int error = makeDirectories(dir)) {
            warnOnce(dir, std::strerror(error));
            return 1;
        }
        c->path = chooseCopyPath(dir, c->levelName);
        if (c->path.empty()) {
            warnOnce(dir, "no usable file name");
            return 1;
        }
    }
    if (const int error = writeCopyFile(c->path, *gridOf(screen))) {
        warnOnce(dir, std::strerror(error));
        return 1;
    }
    c->onDisk = true;
    c->written = *gridOf(screen);
    return 0;
}

} // namespace

std::string recoveryDirectoryFor(const char* stateHome, const char* home) {
    std::string base;
    if (stateHome != nullptr && stateHome[0] == '/')
        base = stateHome;
    else if (home != nullptr && home[0] != '\0')
        base = std::string(home) + "/.local/state";
    else
        return "";
    return collapseSlashes(base + "/orvandel/recovery/");
}

std::string recoveryDirectory() {
    if (!state.dirOverride.empty()) return state.dirOverride;
    return recoveryDirectoryFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

void setRecoveryDirectory(const std::string& dir) {
    state.dirOverride = dir.empty() ? "" : collapseSlashes(dir + "/");
}

long recoveryIntervalSeconds(const char* text) {
    if (text == nullptr || *text == '\0') return DefaultIntervalSeconds;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0) return DefaultIntervalSeconds;
    // A day is as long as anyone could mean; it keeps the sum with the
    // clock far from overflowing.
    constexpr long MaxSeconds = 24 * 60 * 60;
    return value > MaxSeconds ? MaxSeconds : value;
}

void resetRecovery() {
    const std::string dir = state.dirOverride;
    state = Recovery{};
    state.dirOverride = dir;
}

void startRecovery() {
    resetRecovery();
    state.intervalMs = recoveryIntervalSeconds(std::getenv("ORVANDEL_AUTOSAVE_SECONDS")) * 1000;

    const std::string dir = recoveryDirectory();
    DIR* d = dir.empty() ? nullptr : ::opendir(dir.c_str());
    if (d == nullptr) return;
    const std::uint32_t now = secondsNow();
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!looksLikeCopy(name)) continue;
        const std::string path = dir + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtime < static_cast<time_t>(now) - static_cast<time_t>(MaxCopyAgeSeconds))
            ::unlink(path.c_str());
    }
    ::closedir(d);
}

void recoveryTick() {
    const bool waiting = needsCopy(0, levelName[0]) || needsCopy(1, levelName[1]);
    if (!waiting || state.intervalMs == 0) {
        state.dueAtMs.reset();
        return;
    }
    const std::uint64_t now = monotonicMs();
    if (!state.dueAtMs) {
        state.dueAtMs = now + static_cast<std::uint64_t>(state.intervalMs);
        return;
    }
    if (now < *state.dueAtMs) return;
    // After a failed write the next tick waits a whole interval again.
    writeRecoveryCopies();
    state.dueAtMs.reset();
}

std::optional<std::uint64_t> recoveryDeadlineMs() {
    return state.dueAtMs;
}

int writeRecoveryCopies() {
    int result = 0;
    for (int screen = 0; screen < 2; ++screen)
        if (needsCopy(screen, levelName[screen])) result |= writeCopy(screen, levelName[screen]);
    return result;
}

void keepCopyOfReplacedLevel(int screen, const char* name) {
    if (needsCopy(screen, name)) writeCopy(screen, name);
    if (Copy* c = liveCopy(screen, name)) {
        if (c->onDisk)
            c->live = false;
        else
            state.copies.remove_if([c](const Copy& other) { return &other == c; });
    }
}

void dropCopiesAfterSave(int screen, const char* oldName, const char* newName) {
    state.copies.remove_if([&](const Copy& c) {
        const bool saved =
            c.live && c.screen == screen && (c.levelName == oldName || c.levelName == newName);
        if (saved && c.onDisk) ::unlink(c.path.c_str());
        return saved;
    });
}

void finishRecovery() {
    writeRecoveryCopies();
    if (state.reported) return;
    state.reported = true;
    for (const Copy& c : state.copies)
        if (c.onDisk)
            std::fprintf(stderr, "orvandel: unsaved changes to %s are kept in %s\n",
                         c.levelName.empty() ? UnnamedCopy : c.levelName.c_str(), c.path.c_str());
}

std::vector<std::string> recoveryCopiesKept() {
    std::vector<std::string> paths;
    for (const Copy& c : state.copies)
        if (c.onDisk) paths.push_back(c.path);
    return paths;
}
