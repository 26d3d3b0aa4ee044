/*
 * Runs a private X server for a test and the programs the test drives on it. start launches Xvfb
 * with -displayfd, reads the display number back through a pipe, waits until xdotool gets an
 * answer, then points DISPLAY, SDL, the scale, the state directory and ASAN at that setup for
 * children spawned later, recording each earlier value; stop ends the server and restores them,
 * and the destructor calls it. closeWindow and findEditorWindow use the display that start chose,
 * so start must come first.
 */
#include "tests/editor_window/xvfb_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/test_files.h"

extern char** environ;

using namespace std::chrono_literals;

// Takes the first executable match in PATH order, or "" when none; "/usr/bin:/bin" stands in when
// PATH is unset.
std::string findInPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

namespace {

pid_t spawnWith(const std::vector<std::string>& argv, const std::string& outputFile,
                const std::string& errorFile, int passFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The one descriptor the child is meant to have beside its standard ones,
    // as number 3 (dup2 clears close-on-exec on the copy).
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so argv[0] must be a path; a nonzero
    // result is an error number, reported as pid -1.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads what the server writes to its display descriptor: the number, then a
// line end. Empty when the server ends or says nothing within the limit.
std::string readDisplayNumber(int fd, std::chrono::milliseconds limit) {
    std::string number;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        // A timeout or interrupted poll loops back to the deadline check; a read of 0 bytes means
        // every write end is closed, giving "". For "1\n" the result is "1".
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1) return "";
        if (c == '\n') return number;
        number += c;
    }
}

} // namespace

pid_t spawnProgram(const std::vector<std::string>& argv, const std::string& outputFile,
                   const std::string& errorFile) {
    return spawnWith(argv, outputFile, errorFile, -1);
}

// Returns the exit status, or -1 when the child died from a signal or outlived the limit; then it
// is killed and reaped with a blocking wait, so no zombie stays.
int waitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

XvfbSession::~XvfbSession() {
    stop();
}

bool XvfbSession::available() {
    return !findInPath("Xvfb").empty();
}

void XvfbSession::setVariable(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old ? old : ""});
    ::setenv(name, value.c_str(), 1);
}

bool XvfbSession::start() {
    const std::string xvfb = findInPath("Xvfb");
    xdotool_ = findInPath("xdotool");
    if (xvfb.empty() || xdotool_.empty()) {
        error_ = "xdotool is needed beside Xvfb";
        return false;
    }
    int fds[2];
    // Both ends close on exec; only the write end reaches the server, as descriptor 3, and the
    // parent closes its copy right after, so the read sees end-of-file if the server dies before
    // naming its display.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = "no pipe for the display number";
        return false;
    }
    // -noreset: the server must not start afresh whenever its last client
    // leaves (it would refuse the editor while it does).
    server_ = spawnWith(
        {xvfb, "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"},
        "/dev/null", "/dev/null", fds[1]);
    ::close(fds[1]);
    const std::string number = server_ > 0 ? readDisplayNumber(fds[0], 20000ms) : "";
    ::close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start";
        stop();
        return false;
    }
    display_ = ":" + number;
    // DISPLAY must be set before the readiness loop, since xdotool finds the server through it.
    setVariable("DISPLAY", display_);
    // Ready once a client gets an answer, not merely once the socket is there.
    bool ready = false;
    for (int i = 0; i < 200 && !ready; ++i) {
        ready = xdo({"getdisplaygeometry"}) == 0;
        if (!ready) std::this_thread::sleep_for(50ms);
    }
    if (!ready) {
        error_ = "Xvfb on " + display_ + " did not answer";
        stop();
        return false;
    }
    setVariable("SDL_VIDEODRIVER", "x11");
    setVariable("SDL_VIDEO_X11_NODIRECTCOLOR", "1");
    setVariable("ORVANDEL_SCALE", "1");
    // Recovery copies go beside the test's files, never into the user's own
    // state directory.
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) != nullptr)
        setVariable("XDG_STATE_HOME", std::string(cwd) + "/xdg-state");
    const char* asan = std::getenv("ASAN_OPTIONS");
    setVariable("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
    return true;
}

void XvfbSession::stop() {
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        // Waits up to 5 s for SIGTERM to work, then waitForExit kills it outright.
        waitForExit(server_, 5000ms);
        server_ = -1;
    }
    // Latest first, so a variable set twice gets its first value back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->wasSet)
            ::setenv(it->name.c_str(), it->value.c_str(), 1);
        else
            ::unsetenv(it->name.c_str());
    }
    // server_ at -1 and an empty saved_ make a second stop, as from the destructor, do nothing.
    saved_.clear();
}

int XvfbSession::xdo(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{xdotool_};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv).status;
}

bool XvfbSession::closeWindow(const std::string& window) const {
    Display* display = XOpenDisplay(display_.c_str());
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    // The id is the decimal form xdotool prints; std::stoul throws on anything else.
    event.xclient.window = static_cast<::Window>(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is what a window manager sends for the
    // close button; with no event mask it goes to the client that created the window. XSync makes
    // the request reach the server before the connection closes. The result says only that the
    // event was sent, not that the editor acted on it.
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

bool XvfbSession::setKeyboardLayout(const std::string& layout) const {
    const std::string setxkbmap = findInPath("setxkbmap");
    return !setxkbmap.empty() && runProgram({setxkbmap, "-layout", layout}).status == 0;
}

std::string XvfbSession::findEditorWindow(pid_t& editor, std::string& ended) const {
    std::string last;
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        // An editor that has already ended is reaped here; editor becomes -1 and ended gets the
        // raw wait status, not decoded.
        if (editor > 0 && ::waitpid(editor, &status, WNOHANG) == editor) {
            editor = -1;
            ended = "the editor ended with status " + std::to_string(status);
            return "";
        }
        // The title names the level first: "KORMATH1.KZ1 - Orvandel 2.0".
        RunResult found =
            runProgram({xdotool_, "search", "--onlyvisible", "--name", "Orvandel 2\\.0$"});
        // The pattern is a regular expression: the escaped dot and $ match titles ending in
        // "Orvandel 2.0"; only the first listed id is used.
        std::string id = found.output.substr(0, found.output.find('\n'));
        // An id counts only when two polls 100 ms apart both find it, so a window that appears and
        // vanishes at once is not returned; a failed search resets the match.
        if (found.status == 0 && !id.empty() && id == last) return id;
        last = found.status == 0 ? id : "";
        std::this_thread::sleep_for(100ms);
    }
    return "";
}
