// A session as a person has it: the built editor in a window on a virtual X
// display, driven with xdotool. Drag with the right button to capture, click
// with the left to stamp, File -> Save As with a typed name, File -> Print
// into a file, Alt+X; then the saved level and the printout, byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "level/level_grid.h"
#include "print/print_char_table.h"
#include "tests/editor_window/xvfb_session.h"
#include "tests/support/test_files.h"

namespace {

using namespace std::chrono_literals;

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
        if (!XvfbSession::available()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(x_.start()) << x_.error();
        xdotool_ = x_.xdotool();
        const char* printer = std::getenv("ORVANDEL_PRINTER");
        hadPrinter_ = printer != nullptr;
        savedPrinter_ = printer ? printer : "";
        ::setenv("ORVANDEL_PRINTER", (dir_.path() + "/printout.prn").c_str(), 1);
    }

    void TearDown() override {
        if (hadPrinter_)
            ::setenv("ORVANDEL_PRINTER", savedPrinter_.c_str(), 1);
        else
            ::unsetenv("ORVANDEL_PRINTER");
        if (editor_ > 0) waitForExit(editor_, 0ms);
        x_.stop();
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

    ScratchDir dir_;
    XvfbSession x_;
    std::string xdotool_, window_, savedPrinter_, ended_;
    bool hadPrinter_ = false;
    pid_t editor_ = -1;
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

    editor_ = spawnProgram({ORVANDEL_EDITOR_PROGRAM}, "/dev/null", dir_.path() + "/editor.err");
    ASSERT_GT(editor_, 0);
    window_ = x_.findEditorWindow(editor_, ended_);
    ASSERT_FALSE(window_.empty()) << "the editor's window did not appear; windows: "
                                  << runProgram({xdotool_, "search", "--name", "Orvandel"}).output
                                  << "; editor says: " << errorOutput() << ended_;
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
    int status = waitForExit(editor_, 10000ms);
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
