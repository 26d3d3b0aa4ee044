#include "ops/grid_search.h"

#include "ops/tests/ops_fixture.h"

namespace {
using GridSearchTest = OpsTest;
}

TEST_F(GridSearchTest, ReplaceChangesOnlyTheSearchedCode) {
    fillGrid(0x0420);
    setCell(3, 4, 0x2A80);
    setCell(127, 89, 0x2A80);
    setCell(5, 5, 0x2A81); // same picture, other code: whole codes are compared
    replaceCode(0x2A80, 0x1180);
    EXPECT_EQ(getCell(3, 4), 0x1180);
    EXPECT_EQ(getCell(127, 89), 0x1180);
    EXPECT_EQ(getCell(5, 5), 0x2A81);
    EXPECT_EQ(countCode(0x0420), LevelCells - 3);

    // The same code for both picks leaves the level as it was.
    const std::uint32_t before = gridHash();
    replaceCode(0x0420, 0x0420);
    EXPECT_EQ(gridHash(), before);
    EXPECT_TRUE(uiLog.empty());
}

TEST_F(GridSearchTest, PasteOverRepeatsThePatternFromTheLevelCorner) {
    fillGrid(0x0420);
    setPattern(3, 2, {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006});
    setCell(4, 5, 0x2A80);
    setCell(0, 0, 0x2A80);
    setCell(127, 89, 0x2A80);
    pasteOverCode(0x2A80);
    EXPECT_EQ(getCell(4, 5), 0x0005);    // pattern cell (1, 1)
    EXPECT_EQ(getCell(0, 0), 0x0001);    // pattern cell (0, 0)
    EXPECT_EQ(getCell(127, 89), 0x0005); // pattern cell (127 mod 3, 89 mod 2) = (1, 1)
    EXPECT_EQ(countCode(0x0420), LevelCells - 3);
    EXPECT_EQ(patternSize.width, 3); // the pattern is left alone
}

TEST_F(GridSearchTest, PasteOverWholeLevelAndPatternCellsEqualToTheSearchCode) {
    fillGrid(0x2A80);
    setPattern(1, 1, {0x1180});
    pasteOverCode(0x2A80);
    EXPECT_EQ(countCode(0x1180), LevelCells);

    // Cells whose pattern code is the search code keep it, and a cell that
    // receives the search code is not pasted over again.
    setPattern(2, 1, {0x1180, 0x0777});
    pasteOverCode(0x1180);
    EXPECT_EQ(getCell(0, 0), 0x1180);
    EXPECT_EQ(getCell(1, 0), 0x0777);
    EXPECT_EQ(countCode(0x1180), LevelCells / 2);
}

TEST_F(GridSearchTest, BackgroundLeftOf) {
    struct Case {
        const char* what;
        std::vector<CellCode> left; // cells from column 0 up to the one tested
        CellCode expected;
    };
    const Case cases[] = {
        {"column 0", {}, 0},
        {"direct neighbour", {0x0420}, 0x0420},
        {"past ordinary objects", {0x0460, 0x3011, 0x3010}, 0x0460},
        {"0x1800 counts as background", {0x1800}, 0x1800},
        {"a solid ends the search", {0x0420, 0x2A80}, 0},
        {"the solid just above 0x1800", {0x0420, 0x1801}, 0},
        {"0x3021 ends the search", {0x0420, 0x3021}, 0},
        {"0x304C ends the search", {0x0420, 0x304C}, 0},
        {"0x304D ends the search", {0x0420, 0x304D, 0x3010}, 0},
        {"0x304F ends the search", {0x0420, 0x304F}, 0},
        {"0x304B does not", {0x0420, 0x304B}, 0x0420},
        {"0x3050 does not", {0x0420, 0x3050}, 0x0420},
        {"high object codes are objects", {0x0420, 0x8000, 0xFFFF}, 0x0420},
        {"only objects up to the edge", {0x3010, 0x3011}, 0},
    };
    for (const Case& c : cases) {
        fillGrid(0x2A80);
        for (std::size_t i = 0; i < c.left.size(); ++i) setCell(static_cast<int>(i), 7, c.left[i]);
        setCell(static_cast<int>(c.left.size()), 7, 0x3010);
        EXPECT_EQ(backgroundLeftOf(static_cast<int>(c.left.size()), 7), c.expected) << c.what;
    }
}

TEST_F(GridSearchTest, OperationsActOnTheLibraryScreen) {
    activeGrid = libraryLevel;
    currentScreen = 1;
    fillGrid(0x0420);
    replaceCode(0x0420, 0x0440);
    EXPECT_EQ(countCode(0x0440), LevelCells);
    activeGrid = workLevel;
    EXPECT_EQ(countCode(0), LevelCells);
}
