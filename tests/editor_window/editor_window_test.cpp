// The editor as a user meets it: the built program in a window on a virtual
// X display (Xvfb), looked at through a screenshot and quit with Alt+X.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_files.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The program's own palette, as the window shows it.
constexpr std::uint32_t Palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Our test pictures: each pixel's colour follows from picture, column and row.
int tilePixel(int tile, int col, int row) {
    return (tile * 7 + col + 3 * row) % 16;
}

Bytes tileFile() {
    Bytes file(63650, 0);
    for (int tile = 0; tile < 475; ++tile) {
        std::size_t base = static_cast<std::size_t>(tile) * 134;
        file[base] = 15;
        file[base + 2] = 15;
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 16; ++col)
                for (int plane = 0; plane < 4; ++plane)
                    if (tilePixel(tile, col, row) >> plane & 1)
                        file[base + 4 + row * 8 + (3 - plane) * 2 + col / 8] |=
                            static_cast<unsigned char>(0x80 >> (col % 8));
    }
    return file;
}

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

// Starts a program in the background with its standard output in a file.
pid_t spawn(const std::vector<std::string>& argv, const std::string& outputFile = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string errorFile = outputFile == "/dev/null" ? outputFile : outputFile + ".err";
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to `limit` for the process; -1 when it did not end normally in time.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// A PPM picture as 0xRRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// The next header field of a PPM file; '#' starts a comment up to the line end.
std::string ppmField(std::ifstream& in) {
    std::string field;
    while (in >> field && field[0] == '#') {
        std::string rest;
        std::getline(in, rest);
    }
    return field;
}

bool readPpm(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic = ppmField(in);
    picture.width = std::atoi(ppmField(in).c_str());
    picture.height = std::atoi(ppmField(in).c_str());
    int maxValue = std::atoi(ppmField(in).c_str());
    in.get();
    if (magic != "P6" || maxValue != 255 || !in) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    picture.pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
    return true;
}

class EditorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        xvfb_ = findInPath("Xvfb");
        if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed";
        xdotool_ = findInPath("xdotool");
        xwd_ = findInPath("xwd");
        convert_ = findInPath("convert");
        ASSERT_FALSE(xdotool_.empty() || xwd_.empty() || convert_.empty())
            << "xdotool, xwd (x11-apps) and convert (imagemagick) are needed beside Xvfb";
        // A display number nobody uses: its lock file and socket are free.
        for (int n = 90 + ::getpid() % 50; n < 400; ++n) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (::access(lock.c_str(), F_OK) == 0 || ::access(socket.c_str(), F_OK) == 0) continue;
            display_ = ":" + std::to_string(n);
            server_ = spawn(
                {xvfb_, display_, "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"});
            ASSERT_GT(server_, 0);
            ::setenv("DISPLAY", display_.c_str(), 1);
            // Ready once a client gets an answer, not merely once the socket is
            // there. (Without -noreset the server would start afresh each time
            // its last client leaves, and refuse the editor meanwhile.)
            bool ready = false;
            for (int i = 0; i < 100 && !ready; ++i) {
                if (::access(socket.c_str(), F_OK) == 0)
                    ready = runProgram({xdotool_, "getdisplaygeometry"}).status == 0;
                if (!ready) std::this_thread::sleep_for(50ms);
            }
            if (ready) break;
            ::kill(server_, SIGTERM);
            waitFor(server_, 5000ms);
            server_ = -1;
        }
        ASSERT_GT(server_, 0) << "no virtual display could be started";
        ::setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 1);
        ::setenv("ORVANDEL_SCALE", "1", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // Under the sanitizers the system's display libraries (D-Bus, the X
        // renderer) leave blocks at exit that are not ours; the leak check of
        // our own code runs in the headless editor tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }

    void TearDown() override {
        if (editor_ > 0) waitFor(editor_, 0ms);
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            waitFor(server_, 5000ms);
        }
    }

    std::string outputText(const char* name = "output.txt") {
        Bytes output = readFile(name);
        return std::string(output.begin(), output.end());
    }
    // Why the window did not come: what the editor said and how it ended.
    std::string noWindow() { return outputText() + outputText("output.txt.err") + ended_; }
    std::string ended_;

    // The editor's window, or "" when it did not appear (or the editor ended).
    std::string windowId() {
        for (int i = 0; i < 250; ++i) {
            int status = 0;
            if (::waitpid(editor_, &status, WNOHANG) == editor_) {
                editor_ = -1;
                ended_ = "ended with status " + std::to_string(status);
                return "";
            }
            RunResult found = runProgram({xdotool_, "search", "--name", "^Orvandel"});
            std::string id = found.output.substr(0, found.output.find('\n'));
            if (found.status == 0 && !id.empty()) return id;
            std::this_thread::sleep_for(20ms);
        }
        return "";
    }

    bool screenshot(const std::string& window, Picture& picture) {
        std::string command = xwd_ + " -silent -id " + window + " > shot.xwd && " + convert_ +
                              " xwd:shot.xwd shot.ppm";
        return runProgram({"/bin/sh", "-c", command}).status == 0 && readPpm("shot.ppm", picture);
    }

    std::string xvfb_, xdotool_, xwd_, convert_, display_;
    pid_t server_ = -1;
    pid_t editor_ = -1;
    ScratchDir dir_;
};

TEST_F(EditorWindowTest, ShowsTheLevelAndQuitsWithAltX) {
    writeFile("orvandel.dat", tileFile());
    // The first game level: one cell of picture 5 at column 2 of row 1.
    Bytes level(23040, 0);
    level[(1 * 128 + 2) * 2] = 5 << 5;
    writeFile("KORMATH1.KZ1", level);

    editor_ = spawn({ORVANDEL_EDITOR_PROGRAM}, dir_.path() + "/output.txt");
    ASSERT_GT(editor_, 0);
    std::string window = windowId();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    // The pointer over level cell (6, 5): the position field follows it.
    runProgram({xdotool_, "mousemove", "--window", window, "100", "100"});
    std::this_thread::sleep_for(500ms);
    Picture shot;
    ASSERT_TRUE(screenshot(window, shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    // The raised bar, its lit and shaded edges, the sunken name field.
    EXPECT_EQ(shot.at(320, 8), Palette[7]);
    EXPECT_EQ(shot.at(0, 0), Palette[15]);
    EXPECT_EQ(shot.at(639, 14), Palette[8]);
    EXPECT_EQ(shot.at(0, 15), Palette[0]);
    EXPECT_EQ(shot.at(215, 2), Palette[8]);
    EXPECT_EQ(shot.at(314, 12), Palette[15]);
    // "KORMATH1.KZ1" is written in white in the name field.
    int white = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 217; x < 217 + 12 * 8; ++x) white += shot.at(x, y) == Palette[15];
    EXPECT_GT(white, 60);
    // The position field shows something once the pointer is over the map.
    int positionInk = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 326; x < 382; ++x) positionInk += shot.at(x, y) == Palette[15];
    EXPECT_GT(positionInk, 20);

    // Every map pixel away from the pointer shows its cell's picture.
    int wrong = 0;
    for (int y = 16; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x >= 96 && x < 116 && y >= 96 && y < 120) continue; // the pointer
            int col = x / 16, row = (y - 16) / 16;
            int tile = col == 2 && row == 1 ? 5 : 0;
            wrong += shot.at(x, y) != Palette[tilePixel(tile, x % 16, (y - 16) % 16)];
        }
    EXPECT_EQ(wrong, 0);

    runProgram({xdotool_, "windowfocus", "--sync", window});
    runProgram({xdotool_, "key", "--clearmodifiers", "alt+x"});
    int status = waitFor(editor_, 10000ms);
    editor_ = -1;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outputText(), "Thank you for using Orvandel 2.0!\n\n");
}

// The window's close request (SDL turns SIGTERM into one, as it does the
// close button) asks through the Quit menu; "No" keeps the editor running.
TEST_F(EditorWindowTest, CloseRequestAsksThroughTheQuitMenu) {
    writeFile("orvandel.dat", tileFile());
    editor_ = spawn({ORVANDEL_EDITOR_PROGRAM}, dir_.path() + "/output.txt");
    ASSERT_GT(editor_, 0);
    std::string window = windowId();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();
    runProgram({xdotool_, "windowfocus", "--sync", window});

    // A light-grey menu box appears where the map was: (5, 16)-(195, 46).
    auto menuShown = [&] {
        Picture shot;
        return screenshot(window, shot) && shot.at(100, 40) == Palette[7] &&
               shot.at(5, 30) == Palette[0];
    };
    auto waitForMenu = [&](bool shown) {
        for (int i = 0; i < 100; ++i) {
            if (menuShown() == shown) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    ASSERT_TRUE(waitForMenu(false));
    ::kill(editor_, SIGTERM);
    ASSERT_TRUE(waitForMenu(true)) << "no Quit menu after the close request";
    runProgram({xdotool_, "key", "n"});
    ASSERT_TRUE(waitForMenu(false)) << "the Quit menu stayed after No";
    int status = 0;
    EXPECT_EQ(::waitpid(editor_, &status, WNOHANG), 0) << "the editor ended after No";

    ::kill(editor_, SIGTERM);
    ASSERT_TRUE(waitForMenu(true));
    runProgram({xdotool_, "key", "y"});
    EXPECT_EQ(waitFor(editor_, 10000ms), 0);
    editor_ = -1;
    EXPECT_EQ(outputText(), "Thank you for using Orvandel 2.0!\n\n");
}

} // namespace
