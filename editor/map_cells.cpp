#include "editor/map_cells.h"

#include <cstring>

#include "editor/viewport.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"

namespace {

constexpr int TileSide = 16;
constexpr int TileRecordBytes = 134;
constexpr int TileHeaderBytes = 4;

// The pictures decoded once into one colour number per pixel, so a redraw
// only copies rows. tileImageBuffer is read once at start-up, so decoding it
// once costs nothing later.
std::uint8_t decodedTiles[TileCount][TileSide][TileSide];
const std::uint8_t* decodedFrom = nullptr;

// Dotted grid edges: the 16-bit pattern starts at each edge's first pixel.
constexpr unsigned DotPattern = 0xCCCC;
constexpr std::uint8_t GridColour = 8;

// The close-dot fill, one row per screen row mod 8.
constexpr std::uint8_t CloseDots[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};

void decodeTile(const std::uint8_t* record, std::uint8_t out[TileSide][TileSide]) {
    const std::uint8_t* data = record + TileHeaderBytes;
    constexpr int RowBytes = TileSide / 8; // per plane
    for (int row = 0; row < TileSide; ++row)
        for (int col = 0; col < TileSide; ++col)
            out[row][col] =
                static_cast<std::uint8_t>(imagePixel(data + row * 4 * RowBytes, RowBytes, col));
}

// Fill style and colour of a zoomed-out block, by the raw code.
struct BlockLook {
    bool dotted;
    std::uint8_t colour;
};

constexpr BlockLook BlockLooks[] = {{false, 0}, {false, 8},  {true, 8}, {true, 15},
                                    {false, 7}, {false, 14}, {false, 4}};
constexpr int BlockLookCount = 7;

constexpr int blockLookOf(CellCode code) {
    if (code <= 0x0020) return 0;
    if (code <= 0x0580) return 1;
    if (code <= 0x17E0) return 2;
    if (code == 0x1800) return 3;
    if (code <= 0x2FE0) return 4;
    if (code == 0x3032) return 5;
    return 6;
}

// The look of every possible code, so a redraw of random-looking levels
// does not stall on the comparisons above. Built by the compiler, so a
// program that draws nothing does not pay for it at start.
struct LookTable {
    std::uint8_t looks[65536] = {};
    constexpr LookTable() {
        for (int code = 0; code < 65536; ++code)
            looks[code] = static_cast<std::uint8_t>(blockLookOf(static_cast<CellCode>(code)));
    }
};
constexpr LookTable lookTable;

// Every look painted across a whole screen row, for each of the 8 rows of
// the dot pattern: a block's row is then a copy of 5 bytes from here, with
// the dots already where the screen puts them.
struct BlockRows {
    std::uint8_t rows[BlockLookCount][8][ScreenWidth] = {};
    constexpr BlockRows() {
        for (int look = 0; look < BlockLookCount; ++look)
            for (int phase = 0; phase < 8; ++phase)
                for (int x = 0; x < ScreenWidth; ++x) {
                    bool set = !BlockLooks[look].dotted || (CloseDots[phase] >> (7 - (x & 7)) & 1);
                    rows[look][phase][x] = set ? BlockLooks[look].colour : 0;
                }
    }
};
constexpr BlockRows blockRows;

// Screen pixels of a block or grid edge. Cells inside the view always lie on
// the screen; the clipped path only keeps a careless caller from writing
// outside the framebuffer.
void putPixelClipped(int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) framebuffer[y][x] = colour;
}

bool onScreen(int x, int y, int size) {
    return x >= 0 && y >= 0 && x + size <= ScreenWidth && y + size <= ScreenHeight;
}

void drawBlock(int x, int y, CellCode code) {
    const int look = lookTable.looks[code];
    if (onScreen(x, y, ZoomedCellSize)) {
        for (int dy = 0; dy < ZoomedCellSize; ++dy)
            std::memcpy(&framebuffer[y + dy][x], &blockRows.rows[look][(y + dy) & 7][x],
                        ZoomedCellSize);
        return;
    }
    for (int dy = 0; dy < ZoomedCellSize; ++dy)
        for (int dx = 0; dx < ZoomedCellSize; ++dx) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && px < ScreenWidth && py >= 0 && py < ScreenHeight)
                framebuffer[py][px] = blockRows.rows[look][py & 7][px];
        }
}

void drawGridEdges(int x, int y, int length) {
    const bool inside = onScreen(x, y, length);
    for (int i = 0; i < length; ++i) {
        if (!(DotPattern >> (15 - (i & 15)) & 1)) continue;
        if (inside) {
            framebuffer[y][x + i] = GridColour;
            framebuffer[y + i][x] = GridColour;
        } else {
            putPixelClipped(x + i, y, GridColour);
            putPixelClipped(x, y + i, GridColour);
        }
    }
}

} // namespace

void prepareTileImages() {
    if (!tileImageBuffer) return;
    for (int i = 0; i < TileCount; ++i)
        decodeTile(tileImageBuffer + i * TileRecordBytes, decodedTiles[i]);
    decodedFrom = tileImageBuffer;
}

void drawTile(int x, int y, CellCode code) {
    if (decodedFrom != tileImageBuffer) prepareTileImages();
    if (!tileImageBuffer) return;
    const std::uint8_t(*picture)[TileSide] = decodedTiles[tileIndexOf(code)];
    if (onScreen(x, y, TileSide)) {
        for (int row = 0; row < TileSide; ++row)
            std::memcpy(&framebuffer[y + row][x], picture[row], TileSide);
        return;
    }
    for (int row = 0; row < TileSide; ++row)
        for (int col = 0; col < TileSide; ++col)
            putPixelClipped(x + col, y + row, picture[row][col]);
}

namespace {

// One row of zoomed-out blocks, drawn pixel row by pixel row. Within a pixel
// row each block but the last is written with one 8-byte copy whose last 3
// bytes the next block overwrites, which is much cheaper than 5 single bytes.
// Pixel rows whose dot pattern row is the same look the same, so of the five
// rows only the first of each kind is built; the others are copies of it.
void drawBlockRow(int firstCol, int lastCol, int r) {
    const int y = MapTop + r * ZoomedCellSize;
    const int levelRow = viewport.scrollRow + r;
    std::uint8_t looks[LevelCols];
    for (int c = firstCol; c <= lastCol; ++c)
        looks[c] = lookTable.looks[getCell(viewport.scrollCol + c, levelRow)];
    const int left = firstCol * ZoomedCellSize;
    const int width = (lastCol - firstCol + 1) * ZoomedCellSize;
    for (int dy = 0; dy < ZoomedCellSize; ++dy) {
        const int py = y + dy;
        std::uint8_t* out = framebuffer[py];
        int same = 0;
        while (same < dy && CloseDots[(y + same) & 7] != CloseDots[py & 7]) ++same;
        if (same < dy) {
            std::memcpy(out + left, framebuffer[y + same] + left, width);
            continue;
        }
        for (int c = firstCol; c <= lastCol; ++c) {
            const int x = c * ZoomedCellSize;
            const std::uint8_t* from = &blockRows.rows[looks[c]][py & 7][x];
            if (c < lastCol)
                std::memcpy(out + x, from, 8);
            else
                std::memcpy(out + x, from, ZoomedCellSize);
        }
    }
}

// The dotted top and left edges of a row of 5 x 5 blocks whose top pixel row
// is y: the edge pattern's first five pixels are on, on, off, off, on.
void drawBlockRowGrid(int firstCol, int lastCol, int y) {
    for (int c = firstCol; c <= lastCol; ++c) {
        const int x = c * ZoomedCellSize;
        framebuffer[y][x] = framebuffer[y][x + 1] = framebuffer[y][x + 4] = GridColour;
        framebuffer[y + 1][x] = framebuffer[y + 4][x] = GridColour;
    }
}

// Whether the screen cells lie wholly on the screen, as every caller's do.
bool rectOnScreen(int firstCol, int firstRow, int lastCol, int lastRow, int size) {
    return firstCol >= 0 && firstRow >= 0 && firstCol <= lastCol && firstRow <= lastRow &&
           (lastCol + 1) * size <= ScreenWidth && MapTop + (lastRow + 1) * size <= ScreenHeight;
}

} // namespace

void drawMapRect(int firstCol, int firstRow, int lastCol, int lastRow) {
    const int size = viewport.cellSize;
    const bool grid = settings.EditGrid != 0;
    const bool fastBlocks = viewport.zoomedOut && size == ZoomedCellSize && lastCol < LevelCols &&
                            rectOnScreen(firstCol, firstRow, lastCol, lastRow, size);
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = MapTop + r * size;
        if (fastBlocks) {
            drawBlockRow(firstCol, lastCol, r);
            if (grid) drawBlockRowGrid(firstCol, lastCol, y);
            continue;
        }
        for (int c = firstCol; c <= lastCol; ++c) {
            const int x = c * size;
            CellCode code = getCell(viewport.scrollCol + c, viewport.scrollRow + r);
            if (viewport.zoomedOut)
                drawBlock(x, y, code);
            else
                drawTile(x, y, code);
            if (grid) drawGridEdges(x, y, size);
        }
    }
    markFramebufferChanged();
    if (viewport.zoomedOut) {
        setfillstyle(1, 0);
        bar(0, viewport.mapBottom + 1, ScreenWidth - 1, ScreenHeight - 1);
    }
}
