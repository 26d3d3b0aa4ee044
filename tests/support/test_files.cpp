/*
 * Test helpers for file-based tests. ScratchDir makes a unique directory with mkdtemp and moves
 * the process into it; its destructor moves back, gives owner rights back to the tree and removes
 * it. The whole-file helpers throw runtime_error when a file can't be opened or written.
 * FileSizeLimit lowers the soft RLIMIT_FSIZE and ignores SIGXFSZ until it is destroyed.
 * runUnprivileged, runInChild and runAsUser share one fork helper, while runProgram execs a
 * program and collects its stdout and stderr through two pipes read together with poll.
 */
#include "tests/support/test_files.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place and creates the directory, so pattern becomes the
// real path; a failure throws before anything else changes.
ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "orvandel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = fs::current_path().string();
    fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Leave the directory before removing it; every call here takes ec, so the destructor never
    // throws.
    fs::current_path(previous_, ec);
    // Tests make read-only directories; give rights back so removal works.
    for (auto& entry : fs::recursive_directory_iterator(path_, ec))
        if (entry.is_directory(ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // trunc drops any earlier content; a failed open or write leaves the stream failed, and the
    // single check below catches both.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, const std::string& text) {
    writeFile(path, Bytes(text.begin(), text.end()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // istreambuf_iterator copies raw bytes to end of file; an empty file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    return fs::exists(path);
}

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    // The throwing overload raises filesystem_error when dir can't be opened; iteration order is
    // unspecified, so the names are sorted.
    for (auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeLimit::FileSizeLimit(long maxFileBytes) {
    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is saved and changed; the hard limit stays as it was.
    savedCurrent_ = static_cast<long>(limit.rlim_cur);
    // With SIGXFSZ ignored, a write past the limit returns EFBIG instead of ending the process;
    // the old handler is restored in the destructor.
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(maxFileBytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(savedCurrent_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, savedHandler_);
}

namespace {

// Runs body in a child after prepare (which returns false when the child
// cannot go on); the child is killed after `seconds`.
int runForked(const std::function<bool()>& prepare, const std::function<int()>& body,
              unsigned seconds) {
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        if (!prepare()) ::_exit(126);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only the low 8 bits of the body's return survive; a body returning 300 reads back as 44.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int runUnprivileged(int (*body)()) {
    return runForked(
        [] {
            constexpr uid_t nobody = 65534;
            // setgid must come before setuid: once the uid is no longer root, the group can't be
            // changed.
            return ::geteuid() != 0 || (::setgid(nobody) == 0 && ::setuid(nobody) == 0);
        },
        body, 60);
}

int runInChild(const std::function<int()>& body, unsigned seconds) {
    return runForked([] { return true; }, body, seconds);
}

int runAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
              const std::function<int()>& body) {
    return runForked(
        [&] {
            // Order matters for the same reason: supplementary groups and gid need root, which
            // setuid gives up.
            return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 &&
                   ::setuid(uid) == 0;
        },
        body, 60);
}

RunResult runProgram(const std::vector<std::string>& argv, long maxFileBytes) {
    int outFds[2], errFds[2];
    if (::pipe(outFds) != 0 || ::pipe(errFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outFds[1], 1);
        ::dup2(errFds[1], 2);
        // Closing every pipe end in the child, and the write ends in the parent, lets the parent's
        // reads reach end of file once the program exits.
        for (int fd : {outFds[0], outFds[1], errFds[0], errFds[1]}) ::close(fd);
        // Standard input from /dev/null, so the program never waits on the test's input.
        int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        if (maxFileBytes > 0) {
            // A full disk in miniature, as a shell's "ulimit -f" sets it: the
            // program itself must turn the signal into a failed write.
            rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> args;
        // execv takes no PATH search, so argv[0] must be a path to the program.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(outFds[1]);
    ::close(errFds[1]);
    RunResult result;
    // Both outputs at once, so a program that fills one pipe never waits on us.
    pollfd fds[2] = {{outFds[0], POLLIN, 0}, {errFds[0], POLLIN, 0}};
    std::string* into[2] = {&result.output, &result.errors};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            // An interrupted poll is retried; any other error stops reading.
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed slot has fd -1, which poll ignores; at hang-up read returns 0 and the
            // stream is closed.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal death, including the file size signal, gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
