/*
 * Builds a tile file whose pixel colours follow a formula, then checks the framebuffer against
 * that formula, or against text drawn onto a blanked copy of the screen. EditorBareTest points the
 * data and recovery directories into the scratch directory and writes the tile file there.
 * EditorTest then starts the editor with its output captured and draws the first screen. Each
 * TearDown puts the overrides back, so one test's settings never reach the next.
 */
#include "editor/tests/editor_fixture.h"

#include <cstring>

#include "editor/map_view.h"
#include "editor/recovery.h"
#include "editor/startup.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"

int testTilePixel(int tile, int col, int row) {
    // Tile 1, col 2, row 3 gives (7 + 2 + 9) % 16 = 2; every result is a colour from 0 to 15.
    return (tile * 7 + col + 3 * row) % 16;
}

Bytes makeTileFile(std::size_t bytes) {
    Bytes file(bytes, 0);
    for (int tile = 0; tile < TileCount; ++tile) {
        // Each record is 134 bytes: 4 bytes before the pixels, then 16 rows of 8 bytes.
        std::size_t base = static_cast<std::size_t>(tile) * 134;
        // A short file gets only whole records; later tiles stay all zero.
        if (base + 134 > bytes) break;
        file[base] = 15;
        file[base + 2] = 15;
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 16; ++col) {
                int colour = testTilePixel(tile, col, row);
                for (int plane = 0; plane < 4; ++plane) {
                    if (!(colour >> plane & 1)) continue;
                    // Each row holds two bytes per plane, plane 3 first; col / 8 picks the byte
                    // and bit 7 is the leftmost pixel. Tile 0, col 9, row 0 gives colour 1, so the
                    // plane-0 bit 0x40 is set at base + 4 + 6 + 1.
                    std::size_t at = base + 4 + row * 8 + (3 - plane) * 2 + col / 8;
                    file[at] |= static_cast<unsigned char>(0x80 >> (col % 8));
                }
            }
    }
    return file;
}

bool showsTile(int x, int y, CellCode code) {
    // Any pixel from the wrong record, plane or bit breaks the match.
    int tile = tileIndexOf(code);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col)
            if (framebuffer[y + row][x + col] != testTilePixel(tile, col, row)) return false;
    return true;
}

std::vector<std::uint8_t> textMask(int x, int y, const char* text) {
    // The screen is saved and then restored, so building the mask changes nothing visible.
    std::vector<std::uint8_t> saved(&framebuffer[0][0], &framebuffer[0][0] + sizeof framebuffer);
    int oldColour = getcolor();
    // The screen is blanked and drawn in colour 1, so every nonzero pixel afterwards is a glyph
    // pixel.
    std::memset(framebuffer, 0, sizeof framebuffer);
    setcolor(1);
    outtextxy(x, y, text);
    std::vector<std::uint8_t> mask(&framebuffer[0][0], &framebuffer[0][0] + sizeof framebuffer);
    std::memcpy(framebuffer, saved.data(), saved.size());
    setcolor(oldColour);
    return mask;
}

bool boxShowsText(int left, int top, int right, int bottom, int x, int y, const char* text, int ink,
                  int paper) {
    std::vector<std::uint8_t> mask = textMask(x, y, text);
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px) {
            // The mask is a flat screen in rows, so pixel (px, py) sits at py * ScreenWidth + px.
            int want = mask[py * ScreenWidth + px] ? ink : paper;
            if (framebuffer[py][px] != want) return false;
        }
    return true;
}

void EditorBareTest::SetUp() {
    headlessReset();
    resetUiHooks();
    // Clears any allocation limit a previous test left behind.
    allocationBlocksAllowed = -1;
    // This directory does not exist, so the tile file is found only in the current directory.
    setDataDirectory(dir_.path() + "/no-installed-data");
    // Never the user's own state directory.
    setRecoveryDirectory(dir_.path() + "/recovery");
    writeFile("orvandel.dat", makeTileFile());
}

void EditorBareTest::TearDown() {
    // The goodbye line is start-up's own test; here it would only clutter.
    testing::internal::CaptureStdout();
    // Runs even after a failed start; the goodbye is printed only when editorStarted is 1.
    shutDownEditor();
    testing::internal::GetCapturedStdout();
    allocationBlocksAllowed = -1;
    setDataDirectory("");
    setRecoveryDirectory("");
    resetUiHooks();
}

void EditorTest::SetUp() {
    EditorBareTest::SetUp();
    testing::internal::CaptureStdout();
    int result = initEditor();
    std::string output = testing::internal::GetCapturedStdout();
    // A failed start shows the line it printed as the failure message.
    ASSERT_EQ(result, 0) << output;
    // Names are set here because initEditor loads no levels.
    std::strcpy(levelName[0], "UNNAMED");
    std::strcpy(levelName[1], "LIBRARY.OV");
    drawStartScreen();
}

void EditorTest::TearDown() {
    EXPECT_TRUE(mousePointerVisible()) << "a mouseHide without its mouseShow";
    EditorBareTest::TearDown();
}

void EditorTest::drawStartScreen() {
    redrawView(RedrawAll);
}
