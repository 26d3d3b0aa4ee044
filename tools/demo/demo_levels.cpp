#include "tools/demo/demo_levels.h"

#include <cstdint>

#include "level/cell_codes.h"

namespace {

CellCode tile(int index) {
    return cellCodeOf(static_cast<TileIndex>(index));
}

// Pictures the demo builds with, by index in the tile sheet.
constexpr int PlainRock = 340;
constexpr int GrassTop = 272, GrassTopLeftEnd = 276, GrassTopRightEnd = 280;
constexpr int PillarShaft = 368, PillarTop = 376;
constexpr int WindowTile = 80, ChainTile = 144, PipeTile = 48;

struct Hall {
    int top, bottom; // rows inside the hall
    int background;
    int platform;
};

constexpr Hall Halls[5] = {
    {2, 15, 16, 208},   // dark bricks behind, brick platforms
    {19, 33, 129, 288}, // cave, wooden planks
    {37, 51, 32, 240},  // panels, riveted metal
    {55, 69, 107, 193}, // green mesh, bevelled blocks
    {73, 87, 176, 304}, // dark dither, crystal
};

// The object classes the level operations know.
constexpr CellCode Techbots[] = {0x300B, 0x300C, 0x300D, 0x300E, 0x3010,
                                 0x3013, 0x3022, 0x303B, 0x303C};
constexpr CellCode Bonuses[] = {0x3000, 0x301D, 0x301E, 0x301F, 0x3023, 0x302D,
                                0x302E, 0x3050, 0x3053, 0x3054, 0x3055, 0x3056};
constexpr CellCode Food[] = {0x3015, 0x3018, 0x3029, 0x3051, 0x3052};
constexpr CellCode StartMarker = 0x3032;

// A small generator of our own so the level does not change when anything
// else draws random numbers.
struct DemoRandom {
    std::uint32_t state;
    int next(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF) % n;
    }
};

void fillRect(LevelGrid& g, int x0, int y0, int x1, int y1, CellCode code) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) setGridCell(g, x, y, code);
}

bool isFree(const LevelGrid& g, int x, int y, CellCode background) {
    return gridCell(g, x, y) == background;
}

// A floor of grass-topped earth along the bottom of a hall, open where the
// shafts go down.
void layFloor(LevelGrid& g, int row, const int* gaps, int gapCount) {
    for (int x = 1; x <= 126; ++x) {
        bool open = false, leftOfGap = false, rightOfGap = false;
        for (int i = 0; i < gapCount; ++i) {
            open |= x >= gaps[i] && x < gaps[i] + 3;
            leftOfGap |= x == gaps[i] - 1;
            rightOfGap |= x == gaps[i] + 3;
        }
        if (open) continue;
        int top = leftOfGap ? GrassTopRightEnd : rightOfGap ? GrassTopLeftEnd : GrassTop;
        setGridCell(g, x, row, tile(top));
    }
}

void placePlatforms(LevelGrid& g, const Hall& hall, DemoRandom& rnd) {
    CellCode bg = tile(hall.background), solid = tile(hall.platform);
    for (int tries = 0, placed = 0; tries < 200 && placed < 9; ++tries) {
        int len = 4 + rnd.next(7);
        int x = 3 + rnd.next(122 - len);
        int y = hall.top + 3 + rnd.next(hall.bottom - hall.top - 5);
        // Keep a clear cell all round, so platforms never merge.
        bool clear = true;
        for (int cy = y - 2; cy <= y + 2 && clear; ++cy)
            for (int cx = x - 2; cx < x + len + 2 && clear; ++cx) clear = isFree(g, cx, cy, bg);
        if (!clear) continue;
        fillRect(g, x, y, x + len - 1, y, solid);
        ++placed;
        // Bonuses in a row above most platforms.
        if (rnd.next(4) != 0) {
            CellCode bonus = Bonuses[rnd.next(12)];
            for (int cx = x + 1; cx < x + len - 1; cx += 2) setGridCell(g, cx, y - 1, bonus);
        }
    }
}

void placePillars(LevelGrid& g, const Hall& hall, DemoRandom& rnd) {
    CellCode bg = tile(hall.background);
    for (int i = 0; i < 3; ++i) {
        int x = 8 + rnd.next(112);
        int height = 2 + rnd.next(3);
        int base = hall.bottom;
        bool clear = true;
        for (int y = base - height - 1; y <= base && clear; ++y)
            for (int cx = x - 1; cx <= x + 1 && clear; ++cx) clear = isFree(g, cx, y, bg);
        if (!clear) continue;
        fillRect(g, x, base - height + 1, x, base, tile(PillarShaft));
        setGridCell(g, x, base - height, tile(PillarTop));
    }
}

void decorate(LevelGrid& g, const Hall& hall, DemoRandom& rnd, int hallIndex) {
    CellCode bg = tile(hall.background);
    for (int i = 0; i < 6; ++i) {
        int x = 4 + rnd.next(120);
        if (hallIndex % 2 == 0) {
            // Windows high on the wall.
            int y = hall.top + 1 + rnd.next(2);
            if (isFree(g, x, y, bg)) setGridCell(g, x, y, tile(WindowTile + hallIndex % 4));
        } else {
            // Chains hanging from the ceiling.
            int len = 2 + rnd.next(4);
            for (int y = hall.top; y < hall.top + len; ++y)
                if (isFree(g, x, y, bg)) setGridCell(g, x, y, tile(ChainTile + hallIndex));
        }
    }
    // A pipe down the wall at one end.
    int x = hallIndex % 2 ? 124 : 3;
    for (int y = hall.top; y <= hall.bottom; ++y)
        if (isFree(g, x, y, bg)) setGridCell(g, x, y, tile(PipeTile + hallIndex));
}

// Techbots patrol the floors; food lies about on them.
void populateFloor(LevelGrid& g, const Hall& hall, DemoRandom& rnd) {
    CellCode bg = tile(hall.background);
    int y = hall.bottom;
    for (int i = 0; i < 5; ++i) {
        int x = 6 + rnd.next(116);
        bool standing = isSolidCode(gridCell(g, x, y + 1));
        if (standing && isFree(g, x, y, bg)) setGridCell(g, x, y, Techbots[rnd.next(9)]);
    }
    for (int i = 0; i < 4; ++i) {
        int x = 6 + rnd.next(116);
        bool standing = isSolidCode(gridCell(g, x, y + 1));
        if (standing && isFree(g, x, y, bg)) setGridCell(g, x, y, Food[rnd.next(5)]);
    }
}

} // namespace

void buildSampleLevel(LevelGrid& g) {
    DemoRandom rnd{19940305u};
    fillRect(g, 0, 0, LevelCols - 1, LevelRows - 1, tile(PlainRock));
    for (const Hall& hall : Halls)
        fillRect(g, 1, hall.top, 126, hall.bottom, tile(hall.background));
    // Shafts down from each hall to the next, cut through the rock between.
    for (int h = 0; h < 4; ++h) {
        int gaps[2] = {10 + rnd.next(40), 70 + rnd.next(45)};
        for (int gx : gaps)
            for (int y = Halls[h].bottom + 1; y < Halls[h + 1].top; ++y)
                fillRect(g, gx, y, gx + 2, y, tile(Halls[h + 1].background));
        layFloor(g, Halls[h].bottom + 1, gaps, 2);
    }
    int none[1] = {-10};
    layFloor(g, Halls[4].bottom + 1, none, 0);
    for (int h = 0; h < 5; ++h) {
        decorate(g, Halls[h], rnd, h);
        placePillars(g, Halls[h], rnd);
        placePlatforms(g, Halls[h], rnd);
        populateFloor(g, Halls[h], rnd);
    }
    // The player starts at the top left.
    setGridCell(g, 5, Halls[0].bottom, StartMarker);
}

namespace {

// Pieces for the library, each drawn with its top-left at (x, y).
void platformPiece(LevelGrid& g, int x, int y, int len, int solid, CellCode object) {
    fillRect(g, x, y, x + len - 1, y, tile(solid));
    if (object) fillRect(g, x + 1, y - 1, x + len - 2, y - 1, object);
}

void roomPiece(LevelGrid& g, int x, int y) {
    fillRect(g, x, y, x + 11, y + 7, tile(208));
    fillRect(g, x + 1, y + 1, x + 10, y + 6, tile(16));
    fillRect(g, x + 11, y + 4, x + 11, y + 6, tile(16)); // a doorway on the right
    setGridCell(g, x + 3, y + 2, tile(WindowTile));
    setGridCell(g, x + 8, y + 2, tile(WindowTile));
    setGridCell(g, x + 5, y + 6, Food[0]);
    setGridCell(g, x + 7, y + 6, Bonuses[0]);
}

void stairsPiece(LevelGrid& g, int x, int y, int steps, int solid) {
    for (int i = 0; i < steps; ++i)
        fillRect(g, x + i, y + steps - 1 - i, x + i, y + steps - 1, tile(solid));
}

void groundPiece(LevelGrid& g, int x, int y, int len) {
    fillRect(g, x, y + 1, x + len - 1, y + 2, tile(PlainRock));
    fillRect(g, x + 1, y, x + len - 2, y, tile(GrassTop));
    setGridCell(g, x, y, tile(GrassTopLeftEnd));
    setGridCell(g, x + len - 1, y, tile(GrassTopRightEnd));
}

void pillarPiece(LevelGrid& g, int x, int y, int height) {
    setGridCell(g, x, y, tile(PillarTop));
    fillRect(g, x, y + 1, x, y + height - 1, tile(PillarShaft));
}

void rowOf(LevelGrid& g, int x, int y, const CellCode* codes, int count) {
    for (int i = 0; i < count; ++i) setGridCell(g, x + 2 * i, y, codes[i]);
}

} // namespace

void buildLibraryLevel(LevelGrid& g) {
    fillRect(g, 0, 0, LevelCols - 1, LevelRows - 1, 0);
    // Every picture, 32 to a row: backgrounds, then walls, then objects, with
    // an empty row between the kinds. All of it fits in the first view.
    auto pictureRows = [&](int first, int last, int row) {
        for (int i = first; i <= last; ++i)
            setGridCell(g, 1 + (i - first) % 32, row + (i - first) / 32, tile(i));
    };
    pictureRows(0, 191, 1);
    pictureRows(192, 383, 8);
    pictureRows(384, 474, 15);

    // Ready pieces to the right of the pictures.
    platformPiece(g, 36, 3, 3, 208, 0);
    platformPiece(g, 41, 3, 5, 240, Bonuses[1]);
    platformPiece(g, 48, 3, 8, 288, Bonuses[7]);
    platformPiece(g, 58, 3, 6, 304, Food[2]);
    stairsPiece(g, 36, 6, 5, 193);
    pillarPiece(g, 44, 6, 5);
    pillarPiece(g, 47, 6, 5);
    groundPiece(g, 50, 7, 10);
    roomPiece(g, 36, 13);
    fillRect(g, 50, 13, 55, 16, tile(PlainRock));
    fillRect(g, 57, 13, 62, 16, tile(208));

    // Object groups: every techbot, bonus and food on a floor of its own.
    rowOf(g, 36, 23, Techbots, 9);
    fillRect(g, 36, 24, 53, 24, tile(GrassTop));
    rowOf(g, 36, 26, Bonuses, 12);
    fillRect(g, 36, 27, 59, 27, tile(240));
    rowOf(g, 1, 23, Food, 5);
    fillRect(g, 1, 24, 10, 24, tile(288));

    // Background areas to capture as wide fills.
    for (int i = 0; i < 5; ++i)
        fillRect(g, 1 + i * 7, 30, 5 + i * 7, 34, tile(Halls[i].background));
}

const char* const DemoSettingsText =
    "# Settings of the Orvandel demo directory. Lines starting with # are comments.\n"
    "# The game's directory and the level directory: empty means this directory.\n"
    "VornPath=\n"
    "LevelPath=\n"
    "# Show the code of the cell under the pointer in the top bar.\n"
    "DisplayOBID=Yes\n"
    "# Remove the # in front of a line to take its setting:\n"
    "#SwapMouseButtons=Yes\n"
    "#AutoFilename=No\n"
    "#LinkCursors=Yes\n"
    "#DisplayMousePos=No\n"
    "#Silent=Yes\n"
    "#EditGrid=Yes\n";
