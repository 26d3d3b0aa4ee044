// Test helpers: a scratch directory per test, whole-file access and running
// a program with its output captured.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Makes a fresh directory under the system's temporary area and makes it the
// current directory; the destructor goes back and removes it with all it holds.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string previous_;
};

using Bytes = std::vector<unsigned char>;

void writeFile(const std::string& path, const Bytes& bytes);
void writeText(const std::string& path, const std::string& text);
Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);
// Names in a directory, sorted, without "." and "..".
std::vector<std::string> listDir(const std::string& dir);

// A full disk in miniature for this process: while it lives, writes that
// would make a file larger than the limit fail (EFBIG) instead of raising
// SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(long maxFileBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    long savedCurrent_;
    void (*savedHandler_)(int);
};

// Runs `body` in a child process and returns what it returned (or -1 when
// the child did not exit normally). Run by the superuser, the child first
// becomes the unprivileged user "nobody", so tests of file rights mean the
// same under root as for anyone else.
int runUnprivileged(int (*body)());

// Runs `body` in a child process that is ended when it takes longer than
// `seconds`. Returns what the body returned, or -1 when the child did not
// exit normally (a hang included).
int runInChild(const std::function<int()>& body, unsigned seconds = 20);

// Runs `body` in a child process as the given user and group, with the
// supplementary groups given and no others. Only the superuser can do this;
// returns -1 when the child could not change or did not exit normally.
int runAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
              const std::function<int()>& body);

struct RunResult {
    int status = -1;    // exit status, or -1 when the program did not exit normally
    std::string output; // what it wrote to standard output
    std::string errors; // what it wrote to standard error
};

// Runs a program with the arguments, in the current directory, standard input
// from /dev/null. maxFileBytes > 0 sets a file size limit for the child only,
// with SIGXFSZ left at its default as "ulimit -f" leaves it.
RunResult runProgram(const std::vector<std::string>& argv, long maxFileBytes = 0);
