/*
 * Picks the directory a menu start works in and makes it current. A missing or empty directory is
 * first filled by running make-demo from the program's own directory. A failed make-demo and a
 * failed directory creation pass silently; only a failed chdir is reported.
 */
#include "editor/desktop_start.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/environment.h"

extern char** environ;

namespace {

std::string homeDirectory() {
    // An unset or empty HOME falls back to the password entry, then to the root directory.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

bool missingOrEmpty(const std::string& dir) {
    std::error_code failed;
    // Errors are not reported: a failed exists gives false, so the directory counts as missing; a
    // failed is_empty gives false, so it counts as filled.
    return !std::filesystem::exists(dir, failed) || std::filesystem::is_empty(dir, failed);
}

// Runs make-demo from our own bin/ on the directory and waits for it.
void setUpWithDemo(const std::string& dir) {
    const std::string makeDemo = programDirectory() + "make-demo";
    char* argv[] = {const_cast<char*>(makeDemo.c_str()), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, makeDemo.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    // Waits until the child is reaped, retrying only when a signal interrupts waitpid.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::string desktopLevelDirectory(const char* chosen) {
    if (chosen && *chosen) return chosen;
    // Relative values are ignored, as the base directory rules ask.
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string base = data && data[0] == '/' ? data : homeDirectory() + "/.local/share";
    return base + "/orvandel/levels";
}

int enterDesktopDirectory(const char* chosen) {
    const std::string dir = desktopLevelDirectory(chosen);
    if (missingOrEmpty(dir)) setUpWithDemo(dir);
    // Without make-demo the editor still runs there, on an empty level.
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    if (::chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "orvandel: cannot work in %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
