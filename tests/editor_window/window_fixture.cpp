/*
 * Implements the real-window fixture: SetUp starts a private X server through XvfbSession and
 * finds xwd and convert, and tests then start the editor with a synthetic picture file, find and
 * focus its window, inspect it through screenshots decoded from PPM and drive it with xdotool or
 * close requests. editor_ holds the child's pid until expectGoodbye reaps it and sets it to -1;
 * TearDown kills and reaps whatever is left. The free helpers build picture and level bytes whose
 * content a check can recompute pixel by pixel.
 */
#include "tests/editor_window/window_fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

const std::uint32_t Palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Each colour index is a fixed function of picture, column and row, so a check can predict any
// pixel; picture 5 at column 2, row 1 gives (35 + 2 + 3) % 16 = 8.
int tilePixel(int tile, int col, int row) {
    return (tile * 7 + col + 3 * row) % 16;
}

// 475 pictures of 134 bytes each (475 × 134 = 63650): four bytes with bytes 0 and 2 set to 15,
// then 16 rows of 8 bytes, each row four 16-pixel bit planes of 2 bytes, highest plane first,
// leftmost pixel in the top bit; the last 2 bytes stay 0. Index 8 at column 2, row 1 sets only
// plane 3, so 0x20 goes into byte base + 4 + 8.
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

// 11520 little-endian 16-bit cells, 128 to a row, so 90 rows.
Bytes levelOf(std::uint16_t code) {
    Bytes level(23040);
    for (std::size_t i = 0; i < level.size(); i += 2) {
        level[i] = code & 0xFF;
        level[i + 1] = code >> 8;
    }
    return level;
}

// Cell (col, row) sits at byte (row × 128 + col) × 2, low byte first; cell (2, 1) is bytes 260 and
// 261. col must be below 128 and the offset inside the level.
std::uint16_t cellOf(const Bytes& level, int col, int row) {
    const std::size_t at = static_cast<std::size_t>(row * 128 + col) * 2;
    return static_cast<std::uint16_t>(level[at] | level[at + 1] << 8);
}

void setCellOf(Bytes& level, int col, int row, std::uint16_t code) {
    const std::size_t at = static_cast<std::size_t>(row * 128 + col) * 2;
    level[at] = code & 0xFF;
    level[at + 1] = code >> 8;
}

namespace {

// The next header field of a PPM file; '#' starts a comment up to the line end.
std::string ppmField(std::ifstream& in) {
    std::string field;
    // `>>` skips whitespace, so a field starting with '#' is a comment and getline drops the rest
    // of its line.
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
    // The single whitespace byte after the maximum value ends the header; the pixel data starts
    // right after it.
    in.get();
    if (magic != "P6" || maxValue != 255 || !in) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    // Only binary RGB with 8-bit channels gets here; each pixel is packed as 0xRRGGBB to compare
    // directly with Palette.
    picture.pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
    return true;
}

} // namespace

void EditorWindowTest::SetUp() {
    if (!XvfbSession::available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(x_.start()) << x_.error();
    xdotool_ = x_.xdotool();
    xwd_ = findInPath("xwd");
    convert_ = findInPath("convert");
    ASSERT_FALSE(xwd_.empty() || convert_.empty())
        << "xwd (x11-apps) and convert (imagemagick) are needed beside Xvfb";
}

void EditorWindowTest::TearDown() {
    // A 0 ms limit checks once, then kills and reaps an editor still running; x_.stop() then ends
    // the server and restores the environment.
    if (editor_ > 0) waitForExit(editor_, 0ms);
    x_.stop();
}

pid_t EditorWindowTest::startEditor() {
    return spawnProgram({ORVANDEL_EDITOR_PROGRAM}, dir_.path() + "/output.txt",
                        dir_.path() + "/output.txt.err");
}

std::string EditorWindowTest::outputText(const char* name) {
    Bytes output = readFile(name);
    return std::string(output.begin(), output.end());
}

std::string EditorWindowTest::noWindow() {
    return outputText() + outputText("output.txt.err") + ended_;
}

std::string EditorWindowTest::windowId() {
    return x_.findEditorWindow(editor_, ended_);
}

bool EditorWindowTest::screenshot(const std::string& window, Picture& picture) {
    std::string command =
        xwd_ + " -silent -id " + window + " > shot.xwd && " + convert_ + " xwd:shot.xwd shot.ppm";
    // shot.xwd and shot.ppm are rewritten on each call; false when xwd or convert fails or the PPM
    // cannot be read.
    return runProgram({"/bin/sh", "-c", command}).status == 0 && readPpm("shot.ppm", picture);
}

void EditorWindowTest::expectGoodbye() {
    EXPECT_EQ(waitForExit(editor_, 10000ms), 0) << outputText("output.txt.err");
    editor_ = -1;
    EXPECT_EQ(outputText(), "Thank you for using Orvandel 2.0!\n\n");
}

std::string EditorWindowTest::startAndFocus() {
    writeFile("orvandel.dat", tileFile());
    editor_ = startEditor();
    if (editor_ <= 0) return "";
    std::string window = windowId();
    if (!window.empty()) xdo({"windowfocus", "--sync", window});
    return window;
}

int EditorWindowTest::xdo(const std::vector<std::string>& args) {
    return x_.xdo(args);
}

// Polls about every 50 ms, up to 100 times; the menu counts as shown when (100, 40) is light grey
// and (5, 30) is black, and the call returns as soon as that matches `shown`.
bool EditorWindowTest::waitForQuitMenu(const std::string& window, bool shown) {
    for (int i = 0; i < 100; ++i) {
        Picture shot;
        bool menu = screenshot(window, shot) && shot.at(100, 40) == Palette[7] &&
                    shot.at(5, 30) == Palette[0];
        if (menu == shown) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

::testing::AssertionResult EditorWindowTest::closeAndAsk(const std::string& window) {
    if (!x_.closeWindow(window)) return ::testing::AssertionFailure() << "no close request sent";
    if (waitForQuitMenu(window, true)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no Quit menu after the close request";
}

bool EditorWindowTest::running() {
    int status = 0;
    return editor_ > 0 && ::waitpid(editor_, &status, WNOHANG) == 0;
}
