/*
 * Tests grid allocation, bounds-checked cell access on the active grid and the pattern, filling,
 * pattern reset and the byte form of a grid, including the out-of-memory path of allocateGrids.
 */
#include "level/level_grid.h"

#include <gtest/gtest.h>

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(allocateGrids(), 0); }
    // The block limit and the screen number are globals, so they go back to their start values for
    // the next test.
    void TearDown() override {
        freeGrids();
        allocationBlocksAllowed = -1;
        currentScreen = 0;
    }
};

} // namespace

TEST_F(GridTest, AllocatedGridsAreZeroAndActiveIsWork) {
    EXPECT_EQ(activeGrid, workLevel);
    for (LevelGrid* grid : {workLevel, libraryLevel, patternBuffer})
        for (CellCode cell : grid->cells) ASSERT_EQ(cell, 0);
    for (int i = 0; i < TileImageBytes; ++i) ASSERT_EQ(tileImageBuffer[i], 0);
}

TEST_F(GridTest, ReadsOutsideSeeOutsideCode) {
    // The last cell, (127, 89), at index 89 * 128 + 127.
    workLevel->cells[LevelCells - 1] = 0x1234;
    EXPECT_EQ(getCell(-1, 0), OutsideCode);
    EXPECT_EQ(getCell(128, 5), OutsideCode);
    EXPECT_EQ(getCell(3, 90), OutsideCode);
    EXPECT_EQ(getCell(0, -1), OutsideCode);
    EXPECT_EQ(getCell(127, 89), 0x1234);
    EXPECT_EQ(getPatternCell(128, 0), OutsideCode);
}

TEST_F(GridTest, WritesOutsideAreDropped) {
    setCell(128, 0, 0x1111);
    setCell(0, -1, 0x1111);
    setCell(-1, 89, 0x1111);
    setPatternCell(0, 90, 0x1111);
    for (LevelGrid* grid : {workLevel, libraryLevel, patternBuffer})
        for (CellCode cell : grid->cells) ASSERT_EQ(cell, 0);
    setCell(5, 7, 0x2A80);
    // Cell (5, 7) is index 7 * 128 + 5 = 901.
    EXPECT_EQ(workLevel->cells[7 * 128 + 5], 0x2A80);
}

TEST_F(GridTest, FillActsOnTheActiveGridOnly) {
    activeGrid = libraryLevel;
    currentScreen = 1;
    fillGrid(0x2A80);
    for (CellCode cell : libraryLevel->cells) ASSERT_EQ(cell, 0x2A80);
    for (CellCode cell : workLevel->cells) ASSERT_EQ(cell, 0);
}

TEST_F(GridTest, ResetPatternTouchesOnlyTheFirstCell) {
    patternSize = {5, 4};
    setPatternCell(0, 0, 7);
    setPatternCell(1, 0, 8);
    resetPattern();
    EXPECT_EQ(patternSize.width, 1);
    EXPECT_EQ(patternSize.height, 1);
    EXPECT_EQ(getPatternCell(0, 0), 0);
    // The second pattern cell keeps its 8 even though it lies outside the new 1 by 1 size.
    EXPECT_EQ(getPatternCell(1, 0), 8);
}

TEST_F(GridTest, BytesAreLittleEndianRowMajor) {
    setCell(1, 0, 0x2A80);
    setCell(0, 1, 0x3005);
    std::uint8_t bytes[LevelFileBytes];
    gridToBytes(*workLevel, bytes);
    EXPECT_EQ(bytes[2], 0x80);
    EXPECT_EQ(bytes[3], 0x2A);
    // Cell (0, 1) is cell 128, so its bytes sit at offsets 256 and 257.
    EXPECT_EQ(bytes[256], 0x05);
    EXPECT_EQ(bytes[257], 0x30);
    LevelGrid copy{};
    copy.cells[5] = 0xABCD;
    gridFromBytes(copy, bytes, 11);  // an odd count sets the low half of cell 5 only
    EXPECT_EQ(copy.cells[1], 0x2A80);
    // Byte 10 is the low byte of cell 5 in the work grid, which is 0, and the high byte 0xAB is
    // kept.
    EXPECT_EQ(copy.cells[5], 0xAB00);
}

TEST(GridAllocation, FailureKeepsTheBlocksObtained) {
    // With a limit of allowed blocks, exactly the first allowed blocks are obtained; the tile
    // image block comes fourth, so it is never obtained here.
    for (int allowed = 0; allowed < 4; ++allowed) {
        allocationBlocksAllowed = allowed;
        EXPECT_EQ(allocateGrids(), 1);
        EXPECT_EQ(workLevel != nullptr, allowed >= 1);
        EXPECT_EQ(libraryLevel != nullptr, allowed >= 2);
        EXPECT_EQ(patternBuffer != nullptr, allowed >= 3);
        EXPECT_EQ(tileImageBuffer, nullptr);
        freeGrids();
    }
    allocationBlocksAllowed = -1;
}
