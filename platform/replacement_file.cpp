// Writing files so that a failure never destroys what was there, without
// taking away anything the old file had.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <random>

#include "platform/dos_files.h"
#include "platform/write_guard.h"

bool unnamedTemporariesAllowed = true;

namespace {

constexpr const char* TempPrefix = ".orvandel-";
constexpr int MaxLinksFollowed = 40; // as the kernel allows

std::string joinName(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The directory a resolved path lies in, "" meaning the current directory.
std::string parentOf(const std::string& path) {
    if (path.empty()) return "..";
    std::size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last == "..") return path + "/..";
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void pushComponentsInFront(std::deque<std::string>& rest, const std::string& path) {
    std::deque<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string::npos) end = path.size();
        if (end > i) parts.push_back(path.substr(i, end - i));
        i = end + 1;
    }
    rest.insert(rest.begin(), parts.begin(), parts.end());
}

// A link in a sticky directory that anyone may write is followed only by the
// link's owner, or when the directory's owner made it: otherwise another user
// could plant it to send our write elsewhere. This is the kernel's
// protected_symlinks rule, kept here whatever the system's setting is.
bool mayFollowLink(const std::string& dir, const struct stat& link) {
    struct stat parent;
    if (::stat(dir.empty() ? "." : dir.c_str(), &parent) != 0) return false;
    if ((parent.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == ::geteuid() || link.st_uid == parent.st_uid;
}

struct Target {
    std::string path;            // no symbolic link left on the way
    bool openDescriptor = false; // names a process's open file (/proc/<pid>/fd/<n>)
};

// Follows every symbolic link on the way to the file that opening the path
// for writing would reach. The last component may be missing (a new file, or
// the file a dangling link names); a missing directory on the way is an error.
int followLinks(const std::string& path, Target& target) {
    std::string done = !path.empty() && path[0] == '/' ? "/" : "";
    std::deque<std::string> rest;
    pushComponentsInFront(rest, path);
    int linksFollowed = 0;
    while (!rest.empty()) {
        std::string component = rest.front();
        rest.pop_front();
        if (component == ".") continue;
        if (component == "..") {
            done = parentOf(done);
            continue;
        }
        std::string candidate = joinName(done, component);
        struct stat st;
        if (::lstat(candidate.c_str(), &st) != 0) {
            if (errno != ENOENT || !rest.empty()) return 1;
            target.path = candidate;
            return 0;
        }
        if (S_ISLNK(st.st_mode)) {
            // The links under /proc/<pid>/fd stand for open files, not for
            // names; only opening them reaches the file.
            if (done.rfind("/proc/", 0) == 0 && done.size() > 3 &&
                done.compare(done.size() - 3, 3, "/fd") == 0) {
                target.path = candidate;
                for (const std::string& part : rest) target.path += "/" + part;
                target.openDescriptor = true;
                return 0;
            }
            if (!mayFollowLink(done, st) || ++linksFollowed > MaxLinksFollowed) return 1;
            // Links under /proc report a size of 0, so the buffer is never
            // smaller than the longest path.
            std::string link(std::max<std::size_t>(st.st_size, PATH_MAX) + 1, '\0');
            ssize_t n = ::readlink(candidate.c_str(), link.data(), link.size());
            if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return 1;
            link.resize(static_cast<std::size_t>(n));
            if (link[0] == '/') done = "/";
            pushComponentsInFront(rest, link);
            continue;
        }
        if (!rest.empty() && !S_ISDIR(st.st_mode)) return 1;
        done = candidate;
    }
    target.path = done.empty() ? "." : done;
    return 0;
}

bool hasAccessList(const std::string& path) {
    return ::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string randomTempName() {
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = TempPrefix;
    for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

// Creates a file with a fresh temporary name in the directory and registers
// the name for removal on a signal. Returns the descriptor, or -1.
int createNamedTemp(ReplacementFile& out, mode_t mode) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = randomTempName();
        blockEndingSignals();
        int fd = ::openat(out.dirFd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        int error = errno;
        if (fd >= 0) {
            out.cleanupSlot = registerTemporaryName(out.dirFd, name.c_str());
            out.tempPath = joinName(dirName(out.targetPath), name);
        }
        unblockEndingSignals();
        if (fd >= 0 || error != EEXIST) return fd;
    }
    return -1;
}

// An unnamed file gets its name through /proc/self/fd (or, for the
// superuser, straight from its descriptor, which /proc backs up); without
// /proc it could not be named at all, so the temporary file is named from the
// start instead.
bool canNameUnnamedFiles() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

// The temporary file in the target's directory: without a name where the
// file system allows, so that not even SIGKILL can leave one behind.
int createTemp(ReplacementFile& out, mode_t mode) {
    if (unnamedTemporariesAllowed && canNameUnnamedFiles()) {
        int fd = ::openat(out.dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            out.unnamed = true;
            return fd;
        }
    }
    return createNamedTemp(out, mode);
}

void dropTemp(ReplacementFile& out) {
    if (out.file) std::fclose(out.file);
    out.file = nullptr;
    if (out.cleanupSlot >= 0 || !out.tempPath.empty())
        ::unlinkat(out.dirFd, baseName(out.tempPath).c_str(), 0);
    forgetTemporaryName(out.cleanupSlot);
    out.cleanupSlot = -1;
    out.tempPath.clear();
    out.unnamed = false;
}

int openDirectory(ReplacementFile& out) {
    out.dirFd = ::open(dirName(out.targetPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return out.dirFd >= 0 ? 0 : 1;
}

void closeAll(ReplacementFile& out) {
    dropTemp(out);
    if (out.targetFd >= 0) ::close(out.targetFd);
    if (out.dirFd >= 0) ::close(out.dirFd);
    out.targetFd = out.dirFd = -1;
}

// A new file: made beside its place and named at the end.
int beginNewFile(ReplacementFile& out) {
    if (openDirectory(out) != 0) return 1;
    // The usual rights of a new file: 0666 less the umask, or what the
    // directory's default access list gives.
    int fd = createTemp(out, 0666);
    if (fd < 0 || !(out.file = ::fdopen(fd, "wb"))) {
        if (fd >= 0) ::close(fd);
        closeAll(out);
        return 1;
    }
    return 0;
}

// An existing regular file replaced by rename. The new file must end up with
// the old one's owner, group and rights; when the system does not let us give
// it all three (another user's file, a group we are not in), 1 sends the
// caller to writing in place, and nothing is left behind.
int beginReplacingFile(ReplacementFile& out, const struct stat& old) {
    if (openDirectory(out) != 0) return 1;
    int fd = createTemp(out, 0600);
    struct stat now;
    // The owner first: a change of owner clears the set-id bits, which the
    // rights then give back only to a file of the same owner as before.
    bool same = fd >= 0 && ::fstat(fd, &now) == 0 &&
                ((now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
                 ::fchown(fd, old.st_uid, old.st_gid) == 0) &&
                ::fchmod(fd, old.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0 &&
                now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
                (now.st_mode & 07777) == (old.st_mode & 07777);
    if (!same || !(out.file = ::fdopen(fd, "wb"))) {
        if (fd >= 0 && !out.file) ::close(fd);
        closeAll(out);
        return 1;
    }
    return 0;
}

// A scratch file with no name for the new contents of a target written in
// place, in the temporary directory, or in memory where there is none.
int createScratch() {
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = joinName(dir, ".orvandel-XXXXXX");
    blockEndingSignals();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    unblockEndingSignals();
    if (fd >= 0) return fd;
    return ::memfd_create("orvandel", MFD_CLOEXEC);
}

int beginInPlace(ReplacementFile& out, bool openDescriptor) {
    // No O_CREAT: only what is there is written. No O_TRUNC: nothing changes
    // before the new contents are complete.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (openDescriptor ? 0 : O_NOFOLLOW);
    out.targetFd = ::open(out.targetPath.c_str(), flags);
    if (out.targetFd < 0) return 1;
    int fd = createScratch();
    if (fd < 0 || !(out.file = ::fdopen(fd, "w+b"))) {
        if (fd >= 0) ::close(fd);
        closeAll(out);
        return 1;
    }
    out.inPlace = true;
    return 0;
}

bool writeAll(int fd, const char* data, std::size_t count) {
    while (count > 0) {
        ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Room for size bytes in a regular file, found before its first byte changes:
// a full disk or a size limit then leaves the old contents whole.
bool roomFor(int fd, off_t size) {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return false;
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0)
        return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
    return true;
}

bool copyInPlace(ReplacementFile& out) {
    int from = ::fileno(out.file);
    off_t size = ::lseek(from, 0, SEEK_END);
    if (size < 0 || ::lseek(from, 0, SEEK_SET) != 0) return false;
    struct stat st;
    if (::fstat(out.targetFd, &st) != 0) return false;
    bool regular = S_ISREG(st.st_mode);
    if (regular && !roomFor(out.targetFd, size)) return false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!writeAll(out.targetFd, buffer, static_cast<std::size_t>(n))) return false;
    }
    // Written from the start over the old bytes; what is left of a longer old
    // file goes now.
    if (regular && ::ftruncate(out.targetFd, size) != 0) return false;
    if (regular && out.syncToDisk && ::fsync(out.targetFd) != 0) return false;
    int fd = out.targetFd;
    out.targetFd = -1;
    return ::close(fd) == 0;
}

// Gives the unnamed temporary file a name: the target's own when there is
// no target yet, else a temporary one for the rename.
bool nameUnnamedFile(ReplacementFile& out, bool& done) {
    int fd = ::fileno(out.file);
    auto linkAs = [&](const std::string& name) {
        if (::linkat(fd, "", out.dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == EEXIST) return EEXIST;
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), out.dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        return errno;
    };
    done = false;
    if (!out.targetExisted) {
        int error = linkAs(baseName(out.targetPath));
        if (error == 0) {
            done = true;
            return true;
        }
        if (error != EEXIST) return false;
    }
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = randomTempName();
        blockEndingSignals();
        int error = linkAs(name);
        if (error == 0) {
            out.cleanupSlot = registerTemporaryName(out.dirFd, name.c_str());
            out.tempPath = joinName(dirName(out.targetPath), name);
        }
        unblockEndingSignals();
        if (error == 0) return true;
        if (error != EEXIST) return false;
    }
    return false;
}

bool commitByRename(ReplacementFile& out) {
    int fd = ::fileno(out.file);
    if (out.syncToDisk && ::fsync(fd) != 0) return false;
    bool named = false;
    if (out.unnamed && !nameUnnamedFile(out, named)) return false;
    std::FILE* file = out.file;
    out.file = nullptr;
    if (std::fclose(file) != 0) return false;
    if (named) return true;
    if (::renameat(out.dirFd, baseName(out.tempPath).c_str(), out.dirFd,
                   baseName(out.targetPath).c_str()) != 0)
        return false;
    forgetTemporaryName(out.cleanupSlot);
    out.cleanupSlot = -1;
    out.tempPath.clear();
    return true;
}

} // namespace

int beginReplacement(ReplacementFile& out, const char* dosName) {
    return beginPathReplacement(out, resolveDosPath(dosName));
}

int beginPathReplacement(ReplacementFile& out, const std::string& path) {
    out = ReplacementFile{};
    Target target;
    // A name that ends in a separator names a directory, never a file to make.
    if (path.empty() || path.back() == '/' || followLinks(path, target) != 0) return 1;
    out.targetPath = target.path;
    holdWriteGuard();
    int result = 1;
    struct stat st;
    if (target.openDescriptor) {
        out.targetExisted = true;
        result = beginInPlace(out, true);
    } else if (::lstat(out.targetPath.c_str(), &st) != 0) {
        if (errno == ENOENT) result = beginNewFile(out);
    } else if (S_ISDIR(st.st_mode)) {
        out.targetExisted = true;
    } else if (!S_ISREG(st.st_mode)) {
        out.targetExisted = true;
        result = beginInPlace(out, false);
    } else {
        out.targetExisted = true;
        // Only a file the user may write is replaced, as if it were opened
        // for writing in place.
        if (::faccessat(AT_FDCWD, out.targetPath.c_str(), W_OK, AT_EACCESS) == 0) {
            bool keepsEverything = st.st_nlink == 1 && !hasAccessList(out.targetPath);
            result =
                keepsEverything && beginReplacingFile(out, st) == 0 ? 0 : beginInPlace(out, false);
        }
    }
    if (result != 0) releaseWriteGuard();
    return result;
}

int commitReplacement(ReplacementFile& out) {
    if (!out.file) return 1;
    bool ok = std::fflush(out.file) == 0 && !std::ferror(out.file);
    if (ok) ok = out.inPlace ? copyInPlace(out) : commitByRename(out);
    closeAll(out);
    releaseWriteGuard();
    return ok ? 0 : 1;
}

void abandonReplacement(ReplacementFile& out) {
    bool pending = out.file != nullptr;
    closeAll(out);
    if (pending) releaseWriteGuard();
}
