// The editor as a user meets it, for the real-window tests: the built
// program in a window on a virtual X display of the test's own, looked at
// through screenshots and driven with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/editor_window/xvfb_session.h"
#include "tests/support/test_files.h"

// The program's own palette, as the window shows it.
extern const std::uint32_t Palette[16];

// Our test pictures: each pixel's colour follows from picture, column and row.
int tilePixel(int tile, int col, int row);
Bytes tileFile();

// A raw level of 23040 bytes with every cell holding `code`.
Bytes levelOf(std::uint16_t code);
std::uint16_t cellOf(const Bytes& level, int col, int row);
void setCellOf(Bytes& level, int col, int row, std::uint16_t code);

// A screenshot as 0xRRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

class EditorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the built editor in the scratch directory, its output into
    // output.txt and output.txt.err.
    pid_t startEditor();
    std::string outputText(const char* name = "output.txt");
    // Why the window did not come: what the editor said and how it ended.
    std::string noWindow();
    // The editor's window, or "" when it did not appear (or the editor ended).
    std::string windowId();
    bool screenshot(const std::string& window, Picture& picture);
    // The editor ends by itself with status 0 and its closing words.
    void expectGoodbye();
    // Starts the editor with our pictures (and whatever level files the
    // test wrote); its window, focused, or "" when none appeared.
    std::string startAndFocus();
    // Runs xdotool with these arguments; its exit status.
    int xdo(const std::vector<std::string>& args);
    // Waits up to 5 s until the Quit menu's light-grey box over the map,
    // (5, 16)-(195, 46), is shown or gone as asked.
    bool waitForQuitMenu(const std::string& window, bool shown);
    // Presses the window's close button (a close request from the window
    // system, as a window manager sends it) and waits for the Quit menu.
    ::testing::AssertionResult closeAndAsk(const std::string& window);
    // Whether the editor is still running.
    bool running();

    ScratchDir dir_;
    XvfbSession x_;
    std::string xdotool_, xwd_, convert_, ended_;
    pid_t editor_ = -1;
};
