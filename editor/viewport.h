// What part of the level the map area shows and how large a cell is drawn.
#pragma once

#include <cstdint>

// The map area starts below the 16-pixel top bar.
constexpr int MapTop = 16;

// The two views: the normal one shows 40 x 29 cells of 16 x 16 pixels, the
// zoomed-out one the whole level as 5 x 5 blocks.
constexpr int NormalCellSize = 16;
constexpr int NormalVisibleCols = 40;
constexpr int NormalVisibleRows = 29;
constexpr int NormalMapBottom = 479;
constexpr int ZoomedCellSize = 5;
constexpr int ZoomedVisibleCols = 128;
constexpr int ZoomedVisibleRows = 90;
constexpr int ZoomedMapBottom = 465;

struct Viewport {
    std::int16_t scrollRow;   // level row in the top row of the map; 0..90 - visibleRows
    std::int16_t scrollCol;   // level column in the left column; 0..128 - visibleCols
    std::int16_t visibleCols; // 40, or 128 zoomed out
    std::int16_t visibleRows; // 29, or 90 zoomed out
    std::int16_t cellSize;    // pixels per cell side: 16, or 5 zoomed out
    std::int16_t mapBottom;   // last pixel row of the map area: 479, or 465 zoomed out
    std::int16_t zoomedOut;   // 1 while the whole level is shown as blocks
};

extern Viewport viewport;

// Back to the normal view at column 0, row 0, as at start-up.
void resetViewport();

// The zoomed-out view: the whole level as 5 x 5 blocks, scrolled to (0, 0).
void zoomOutViewport();
