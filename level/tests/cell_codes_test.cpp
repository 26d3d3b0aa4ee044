/*
 * Checks the conversion between cell codes and tile indexes in both directions, and where the
 * background, solid and object code ranges meet.
 */
#include "level/cell_codes.h"

#include <gtest/gtest.h>

// Below 0x3000 the index is the code shifted right five bits (0x2A9F gives 340); from 0x3000 up it
// is 384 plus the low byte, held at 474 (0x3105 gives 389).
TEST(CellCodes, TileIndexOfCodes) {
    struct Case {
        CellCode code;
        TileIndex index;
    } cases[] = {
        {0x0000, 0},   {0x001F, 0},   {0x2A9F, 340}, {0x2A80, 340}, {0x2FFF, 383},
        {0x3000, 384}, {0x305A, 474}, {0x305B, 474}, {0xFFFF, 474}, {0x3105, 389},
        {0x17E0, 191}, {0x1800, 192}, {0x8000, 384},
    };
    for (const Case& c : cases) EXPECT_EQ(tileIndexOf(c.code), c.index) << std::hex << c.code;
}

TEST(CellCodes, CellCodeOfIndexes) {
    struct Case {
        TileIndex index;
        CellCode code;
    } cases[] = {{0, 0x0000}, {383, 0x2FE0}, {384, 0x3000}, {474, 0x305A}, {340, 0x2A80}};
    for (const Case& c : cases) EXPECT_EQ(cellCodeOf(c.index), c.code) << c.index;
}

TEST(CellCodes, RoundTripGivesCanonicalCode) {
    EXPECT_EQ(cellCodeOf(tileIndexOf(0x2A9F)), 0x2A80);
    // 0x7105 gives index 389, whose code is 0x3005.
    EXPECT_EQ(cellCodeOf(tileIndexOf(0x7105)), 0x3005);
    for (int i = 0; i < TileCount; ++i) EXPECT_EQ(tileIndexOf(cellCodeOf(i)), i);
}

TEST(CellCodes, KindBoundaries) {
    EXPECT_TRUE(isBackgroundCode(0x17FF));
    EXPECT_TRUE(isSolidCode(0x1800));
    EXPECT_TRUE(isSolidCode(0x2FFF));
    EXPECT_TRUE(isObjectCode(0x3000));
    EXPECT_TRUE(isObjectCode(0x8000));
    EXPECT_FALSE(isSolidCode(0x3000));
}
