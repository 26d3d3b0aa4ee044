// A small world for the editor's tests: a scratch directory with a tile file
// made here, the headless backend reset, and helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/cell_codes.h"
#include "tests/support/test_files.h"

// The colour of pixel (col, row) of picture `tile` in the test tile file:
// every picture differs from its neighbours and from itself across its rows
// and columns, so a picture drawn from the wrong record, plane or bit shows.
int testTilePixel(int tile, int col, int row);

// The test tile file, `bytes` long (the real length is 63650).
Bytes makeTileFile(std::size_t bytes = 63650);

// True when the 16 x 16 screen area at (x, y) shows the picture of `code`.
bool showsTile(int x, int y, CellCode code);

// The pixels that outtextxy would set for the text at (x, y), as a mask the
// size of the screen (1 where a glyph pixel falls).
std::vector<std::uint8_t> textMask(int x, int y, const char* text);

// True when, inside the box (edges included), exactly the pixels of the text
// mask have colour `ink` and all others colour `paper`.
bool boxShowsText(int left, int top, int right, int bottom, int x, int y, const char* text, int ink,
                  int paper);

// Everything reset and a tile file in a fresh current directory; nothing
// started. The installed data directory points at an empty place.
class EditorBareTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    ScratchDir dir_;
};

// The editor started (initEditor succeeded), both grids empty, the screen as
// loadStartLevels leaves it before the loop runs: top bar and map drawn.
class EditorTest : public EditorBareTest {
  protected:
    void SetUp() override;
    // Every hide of the pointer was matched by a show.
    void TearDown() override;
    // Draws the screen as start-up does before the main loop.
    void drawStartScreen();
};
