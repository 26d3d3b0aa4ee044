// A session as a person has it: the built editor in a window on a virtual X
// display, driven with xdotool. Drag with the right button to capture, click
// with the left to stamp, File -> Save As with a typed name, File -> Print
// into a file, Alt+X; then the saved level and the printout, byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "level/level_grid.h"
#include "print/print_char_table.h"
#include "tests/support/test_files.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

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

// Starts a program in the background, its error output into a file.
pid_t spawn(const std::vector<std::string>& argv, const std::string& errors = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when the process did not end normally in time (it
// is killed then).
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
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

// Any 475 pictures will do: the session looks at files, not at the screen.
Bytes tileFile() {
    Bytes file(63650, 0);
    for (std::size_t base = 0; base + 134 <= file.size(); base += 134)
        file[base] = file[base + 2] = 15;
    return file;
}

void put(Bytes& level, int x, int y, CellCode code) {
    level[(y * 128 + x) * 2] = code & 0xFF;
    level[(y * 128 + x) * 2 + 1] = code >> 8;
}
CellCode at(const Bytes& level, int x, int y) {
    return static_cast<CellCode>(level[(y * 128 + x) * 2] | level[(y * 128 + x) * 2 + 1] << 8);
}

class EditorSession : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = findInPath("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        xdotool_ = findInPath("xdotool");
        ASSERT_FALSE(xdotool_.empty()) << "xdotool is needed beside Xvfb";
        // A display number that nobody uses. The server must not start afresh
        // whenever its last client leaves (it would refuse the editor while it
        // does), and it counts as ready once a client gets an answer.
        for (int n = 450 + ::getpid() % 50; n < 700 && server_ < 0; ++n) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (::access(lock.c_str(), F_OK) == 0 || ::access(socket.c_str(), F_OK) == 0) continue;
            display_ = ":" + std::to_string(n);
            server_ = spawn(
                {xvfb, display_, "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"});
            ASSERT_GT(server_, 0);
            ::setenv("DISPLAY", display_.c_str(), 1);
            bool ready = false;
            for (int i = 0; i < 100 && !ready; ++i) {
                if (::access(socket.c_str(), F_OK) == 0)
                    ready = runProgram({xdotool_, "getdisplaygeometry"}).status == 0;
                if (!ready) std::this_thread::sleep_for(50ms);
            }
            if (!ready) {
                ::kill(server_, SIGTERM);
                waitFor(server_, 5000ms);
                server_ = -1;
            }
        }
        ASSERT_GT(server_, 0) << "no virtual display could be started";
        ::setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("ORVANDEL_SCALE", "1", 1);
        // Under the sanitizers, the system's display and input libraries
        // leave blocks behind at exit that are not ours; our own code's leak
        // check runs in the headless editor tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        hadAsanOptions_ = asan != nullptr;
        savedAsanOptions_ = asan ? asan : "";
        ::setenv("ASAN_OPTIONS", (savedAsanOptions_ + ":detect_leaks=0").c_str(), 1);
        ::setenv("ORVANDEL_PRINTER", (dir_.path() + "/printout.prn").c_str(), 1);
    }

    void TearDown() override {
        ::unsetenv("ORVANDEL_PRINTER");
        ::unsetenv("SDL_VIDEODRIVER");
        if (hadAsanOptions_)
            ::setenv("ASAN_OPTIONS", savedAsanOptions_.c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
        if (editor_ > 0) waitFor(editor_, 0ms);
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            waitFor(server_, 5000ms);
        }
    }

    // Runs xdotool and gives the editor a moment to see the change: it
    // polls the pointer, so a press and its release must not fall into the
    // same pass.
    void xdo(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool_);
        EXPECT_EQ(runProgram(args).status, 0) << args[1];
        std::this_thread::sleep_for(150ms);
    }
    std::string errorOutput() {
        Bytes errors = readFile("editor.err");
        return std::string(errors.begin(), errors.end());
    }

    // A press and a release the editor sees apart.
    void click(const char* button) {
        xdo({"mousedown", button});
        xdo({"mouseup", button});
    }
    void moveTo(int x, int y) {
        xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
    }

    // The editor's visible window, once the same one has been found twice in
    // a row: a window seen only briefly during start-up does not count.
    std::string findWindow() {
        std::string last;
        for (int i = 0; i < 100; ++i) {
            RunResult found =
                runProgram({xdotool_, "search", "--onlyvisible", "--name", "^Orvandel"});
            std::string id = found.output.substr(0, found.output.find('\n'));
            if (found.status == 0 && !id.empty() && id == last) return id;
            last = found.status == 0 ? id : "";
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    std::string xdotool_, display_, window_, savedAsanOptions_;
    bool hadAsanOptions_ = false;
    pid_t server_ = -1;
    pid_t editor_ = -1;
    ScratchDir dir_;
};

// The centre of level cell (col, row) in the window, normal view at (0, 0).
int cellX(int col) {
    return col * 16 + 8;
}
int cellY(int row) {
    return 16 + row * 16 + 8;
}

TEST_F(EditorSession, CaptureStampSaveAsPrintQuit) {
    writeFile("orvandel.dat", tileFile());
    Bytes level(LevelFileBytes, 0);
    put(level, 2, 1, 0x1800);
    put(level, 3, 1, 0x3032);
    put(level, 2, 2, 0x2A80);
    put(level, 3, 2, 0x0040);
    writeFile("KORMATH1.KZ1", level);

    editor_ = spawn({ORVANDEL_EDITOR_PROGRAM}, dir_.path() + "/editor.err");
    ASSERT_GT(editor_, 0);
    window_ = findWindow();
    ASSERT_FALSE(window_.empty()) << "the editor's window did not appear; windows: "
                                  << runProgram({xdotool_, "search", "--name", "Orvandel"}).output
                                  << "; editor says: " << errorOutput();
    xdo({"windowfocus", "--sync", window_});

    // Drag with the right button from cell (3, 2) to cell (2, 1).
    moveTo(cellX(3), cellY(2));
    xdo({"mousedown", "3"});
    moveTo(cellX(3) - 5, cellY(2) - 9);
    // Two steps inside the last cell, so the release finds the end corner
    // there even if the editor missed one of the moves.
    moveTo(cellX(2) + 4, cellY(1) + 4);
    moveTo(cellX(2), cellY(1));
    xdo({"mouseup", "3"});
    // Click with the left button on cell (20, 10).
    moveTo(cellX(20), cellY(10));
    click("1");
    // File -> Save As, from the menu bar; AutoFilename completes the name
    // after two characters.
    moveTo(20, 8);
    click("1");
    moveTo(30, 55);
    click("1");
    xdo({"type", "--delay", "100", "2b"});
    // File -> Print, from the keyboard.
    xdo({"type", "--delay", "100", "fp"});
    xdo({"key", "--clearmodifiers", "alt+x"});
    int status = waitFor(editor_, 10000ms);
    editor_ = -1;
    ASSERT_EQ(status, 0) << errorOutput();

    Bytes expected = level;
    put(expected, 20, 10, 0x1800);
    put(expected, 21, 10, 0x3032);
    put(expected, 20, 11, 0x2A80);
    put(expected, 21, 11, 0x0040);
    ::unlink("editor.err");
    ASSERT_TRUE(fileExists("KORMATH2.KZB")) << "Save As did not write the typed name; files: "
                                            << ::testing::PrintToString(listDir("."));
    Bytes saved = readFile("KORMATH2.KZB");
    EXPECT_TRUE(saved == expected);
    EXPECT_TRUE(readFile("KORMATH1.KZ1") == level) << "the level it was loaded from changed";

    // The printout: heading with the new name, the map, a form feed.
    Bytes printed = readFile("printout.prn");
    const std::string head = "\r\nOrvandel 2.0 Map Print  -  KORMATH2.KZB  -  ";
    ASSERT_EQ(printed.size(), head.size() + 16 + 4 + 90 * 130 + 1);
    EXPECT_EQ(std::string(printed.begin(), printed.begin() + head.size()), head);
    const std::string stamp(printed.begin() + head.size(), printed.begin() + head.size() + 16);
    EXPECT_EQ(stamp.substr(2, 1) + stamp.substr(5, 1) + stamp.substr(10, 1) + stamp.substr(13, 1),
              "// :")
        << stamp;
    std::size_t map = head.size() + 16 + 4;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(printed[map + y * 130 + x], printCharOf(at(expected, x, y))) << x << "," << y;
    EXPECT_EQ(printed.back(), '\f');
}

} // namespace
