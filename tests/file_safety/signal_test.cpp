// A long lvlpack ended in the middle of its write: by the signals a user or a
// system sends, or by a shell's file size limit. The old output must stay as
// it was and nothing may be left beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/test_files.h"

namespace {

// Bytes the process has written so far, from /proc/<pid>/io.
long bytesWritten(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

// Starts lvlpack from `in` to `out`, output and errors to /dev/null, with an
// optional file size limit (its signal left at the default, as "ulimit -f"
// leaves it).
pid_t startPack(const char* in, const char* out, long maxFileBytes) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        if (maxFileBytes > 0) {
            rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execl(LVLPACK_PATH, LVLPACK_PATH, in, out, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

} // namespace

TEST(SignalsDuringAWrite, NothingLeftAndTheOldOutputKept) {
    ScratchDir dir;
    // 4 GB that take no room on disk; coded they would be 512 MB.
    {
        int fd = ::open("big.raw", O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(::ftruncate(fd, 4L << 30), 0);
        ::close(fd);
    }
    const Bytes old = {'o', 'l', 'd'};
    struct Case {
        int signal; // sent once the write is under way
        long limit; // or a file size limit
    } cases[] = {{SIGINT, 0}, {SIGTERM, 0}, {SIGHUP, 0}, {SIGKILL, 0}, {0, 1 << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", limit " << c.limit);
        writeFile("out", old);
        pid_t pid = startPack("big.raw", "out", c.limit);
        if (c.signal) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (bytesWritten(pid) < (256 << 10) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::kill(pid, c.signal);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (c.signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            // The limit is a failed write, reported like a full disk.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(readFile("out"), old);
        EXPECT_EQ(listDir("."), (std::vector<std::string>{"big.raw", "out"}));
    }
}
