#include "ops/flood_paste.h"

#include "ops/grid_search.h"
#include "ops/tests/ops_fixture.h"
#include "ops/tests/plain_flood.h"
#include "platform/random.h"

namespace {

using FloodPasteTest = OpsTest;

// A level of one code with single-cell holes of another, one cell in
// `spacing` on average.
void scatterHoles(std::uint32_t seed, int spacing) {
    fillGrid(0x0420);
    seedRandom(seed);
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x)
            if (randomMod(spacing) == 0) setCell(x, y, 0x2A80);
}

// Whether a neighbour of (x, y) was filled (holds a pattern code).
bool touchesFilled(const LevelGrid& grid, int x, int y) {
    for (CellCode code : {gridCell(grid, x + 1, y), gridCell(grid, x - 1, y),
                          gridCell(grid, x, y + 1), gridCell(grid, x, y - 1)})
        if (code >= 0x1180 && code <= 0x11C0) return true;
    return false;
}

} // namespace

TEST_F(FloodPasteTest, FillsAWholeLevelOfOneCode) {
    fillGrid(0x0420);
    setPattern(1, 1, {0x1180});
    floodPaste(40, 30);
    EXPECT_EQ(countCode(0x1180), LevelCells);
    EXPECT_EQ(uiLog, (std::vector<std::string>{"show:Flooding...", "clear"}));
}

TEST_F(FloodPasteTest, FollowsOnlyTheFourNeighbours) {
    // Two squares of 0x0420 that touch only at a corner, in a level of 0x0000.
    for (int y = 10; y < 13; ++y)
        for (int x = 10; x < 13; ++x) {
            setCell(x, y, 0x0420);
            setCell(x + 3, y + 3, 0x0420);
        }
    setPattern(1, 1, {0x1180});
    floodPaste(11, 11);
    EXPECT_EQ(countCode(0x1180), 9);
    EXPECT_EQ(countCode(0x0420), 9);
    EXPECT_EQ(getCell(13, 13), 0x0420);
}

TEST_F(FloodPasteTest, PastesTheRepeatedPatternAnchoredAtTheLevelCorner) {
    fillGrid(0x2A80);
    for (int y = 20; y < 30; ++y)
        for (int x = 50; x < 60; ++x) setCell(x, y, 0x0420);
    // The pattern holds the start code in one cell: those cells end as the
    // start code again, and the flood still goes through them.
    setPattern(2, 3, {0x0001, 0x0002, 0x0003, 0x0420, 0x0005, 0x0006});
    floodPaste(55, 25);
    for (int y = 20; y < 30; ++y)
        for (int x = 50; x < 60; ++x)
            ASSERT_EQ(getCell(x, y), getPatternCell(x % 2, y % 3)) << x << "," << y;
    EXPECT_EQ(countCode(0x2A80), LevelCells - 100);
    EXPECT_EQ(countCode(FloodMarkCode), 0);
}

TEST_F(FloodPasteTest, PatternEqualToTheStartCodeLeavesTheLevelUnchanged) {
    scatterHoles(7, 10);
    const std::uint32_t before = gridHash();
    setPattern(1, 1, {0x0420});
    floodPaste(0, 0);
    EXPECT_EQ(gridHash(), before);
}

TEST_F(FloodPasteTest, StaysInsideTheGridAtEveryEdge) {
    // Start code 0x2A80 is also what reads beyond the edge see.
    struct Case {
        int x, y;
    };
    for (const Case c : {Case{127, 89}, Case{0, 0}, Case{127, 0}, Case{0, 89}}) {
        fillGrid(0x2A80);
        for (int y = 0; y < LevelRows; ++y) setCell(64, y, 0x0420); // a wall down the middle
        setPattern(1, 1, {0x1180});
        floodPaste(c.x, c.y);
        EXPECT_EQ(countCode(0x1180), 64 * 90 - (c.x == 127 ? 90 : 0)) << c.x << "," << c.y;
        EXPECT_EQ(countCode(0x0420), 90);
    }
}

TEST_F(FloodPasteTest, GivesTheSameCellsAsAPlainTableAlsoWhenItRunsFull) {
    // One hole in fifty overflows the table over a region of nearly the
    // whole level; one in five hundred does not.
    struct Case {
        std::uint32_t seed;
        int spacing;
        int startX, startY;
        bool overflows;
    };
    const Case cases[] = {
        {1, 50, 0, 0, true},   {2, 50, 64, 45, true},   {3, 40, 127, 89, false},
        {4, 20, 10, 80, true}, {5, 500, 30, 30, false}, {6, 4, 100, 10, false},
    };
    for (const Case& c : cases) {
        for (CellCode patternCode : {CellCode{0x1180}, CellCode{0x0420}}) {
            scatterHoles(c.seed, c.spacing);
            setCell(c.startX, c.startY, 0x0420);
            setPattern(3, 2, {0x1180, patternCode, 0x1180, 0x11A0, 0x11C0, patternCode});
            const int before = countCode(0x0420);
            floodPaste(c.startX, c.startY);
            const LevelGrid fast = *activeGrid;

            scatterHoles(c.seed, c.spacing);
            setCell(c.startX, c.startY, 0x0420);
            plainFlood(c.startX, c.startY);
            for (int i = 0; i < LevelCells; ++i)
                ASSERT_EQ(fast.cells[i], activeGrid->cells[i])
                    << "seed " << c.seed << " cell " << i % 128 << "," << i / 128;

            if (patternCode != 0x0420) {
                // A cell left with the start code beside a filled one shows
                // that the table ran full.
                bool leftSome = false;
                for (int y = 0; y < LevelRows; ++y)
                    for (int x = 0; x < LevelCols; ++x)
                        leftSome = leftSome ||
                                   (gridCell(fast, x, y) == 0x0420 && touchesFilled(fast, x, y));
                EXPECT_EQ(leftSome, c.overflows) << "seed " << c.seed << " " << leftSome;
                EXPECT_LT(countCode(0x0420), before);
            }
        }
    }
}

TEST_F(FloodPasteTest, MarkedOrOutsideStartDoesNothing) {
    fillGrid(FloodMarkCode);
    setCell(5, 5, 0x0420);
    setPattern(2, 1, {FloodMarkCode, 0x1180});
    floodPaste(0, 0);
    EXPECT_EQ(countCode(FloodMarkCode), LevelCells - 1);
    EXPECT_TRUE(uiLog.empty());

    // So does a start outside the grid, where rock would be read.
    fillGrid(0x2A80);
    floodPaste(128, 0);
    floodPaste(0, -1);
    EXPECT_EQ(countCode(0x2A80), LevelCells);
}

TEST_F(FloodPasteTest, CellsOutsideTheRegionKeepTheMarkValue) {
    // A level may hold 0x7FFF of its own; only cells the flood filled are
    // turned back into the start code, and a pattern cell of 0x7FFF is
    // pasted like any other.
    fillGrid(0x2A80);
    for (int x = 10; x < 20; ++x) setCell(x, 10, 0x0420);
    setCell(100, 50, FloodMarkCode);
    setPattern(2, 1, {FloodMarkCode, 0x0420});
    floodPaste(10, 10);
    EXPECT_EQ(getCell(100, 50), FloodMarkCode);
    for (int x = 10; x < 20; ++x) EXPECT_EQ(getCell(x, 10), x % 2 ? 0x0420 : FloodMarkCode);
}

TEST(FloodPendingTable, LowestFreeEntryLowestTakenAndDuplicatesRemovedTogether) {
    clearPending();
    int x = -5, y = -5;
    EXPECT_EQ(firstPending(x, y), 0);
    for (int i = 0; i < FloodPendingEntries; ++i) ASSERT_EQ(addPending(i % 128, i / 128), 1);
    EXPECT_EQ(addPending(1, 1), 0); // full: nothing stored
    EXPECT_EQ(firstPending(x, y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Free entries 5 and 700; the next adds take them, lowest first, and a
    // duplicate of cell (3, 0) goes into entry 5.
    removePending(5, 0);
    removePending(700 % 128, 700 / 128);
    EXPECT_EQ(addPending(3, 0), 1);
    EXPECT_EQ(addPending(9, 9), 1);
    EXPECT_EQ(addPending(9, 8), 0);
    for (int i = 0; i < 5; ++i) removePending(i, 0); // frees entry 3 and its duplicate in 5
    EXPECT_EQ(firstPending(x, y), 1);
    EXPECT_EQ(x, 6); // entry 5 went with its twin
    EXPECT_EQ(y, 0);
    EXPECT_EQ(addPending(20, 20), 1);
    EXPECT_EQ(addPending(21, 21), 1);
    EXPECT_EQ(firstPending(x, y), 1);
    EXPECT_EQ(x, 20); // entry 0 again
    EXPECT_EQ(y, 20);

    clearPending();
    EXPECT_EQ(firstPending(x, y), 0);
}
