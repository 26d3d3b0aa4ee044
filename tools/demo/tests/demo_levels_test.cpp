/*
 * Tests the demo builders and the make-demo program. The sample level must be bordered, use only
 * canonical codes, and hold enough backgrounds, walls and grounded objects. The library must
 * contain every picture. The program must fill a directory, keep existing files unless forced, and
 * create missing parent directories.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "level/level_grid.h"
#include "level/settings.h"
#include "tests/support/test_files.h"
#include "tools/demo/demo_levels.h"

namespace {

const std::string program = MAKE_DEMO_PROGRAM;

const std::set<CellCode> Techbots = {0x300B, 0x300C, 0x300D, 0x300E, 0x3010,
                                     0x3013, 0x3022, 0x303B, 0x303C};
const std::set<CellCode> Bonuses = {0x3000, 0x301D, 0x301E, 0x301F, 0x3023, 0x302D,
                                    0x302E, 0x3050, 0x3053, 0x3054, 0x3055, 0x3056};
const std::set<CellCode> Food = {0x3015, 0x3018, 0x3029, 0x3051, 0x3052};

std::unique_ptr<LevelGrid> built(void (*build)(LevelGrid&)) {
    auto grid = std::make_unique<LevelGrid>();
    // The grid is prefilled with a marker code rather than zeros, so cells a builder never writes
    // keep that value and are not silently zero.
    std::fill(std::begin(grid->cells), std::end(grid->cells), CellCode{0xBEEF});
    build(*grid);
    return grid;
}

} // namespace

TEST(DemoLevels, SampleLevelIsAWalledPlatformLevel) {
    auto g = built(buildSampleLevel);
    for (int x = 0; x < LevelCols; ++x) {
        // Every cell of the top and bottom rows, and of the left and right columns below, must
        // hold OutsideCode.
        EXPECT_EQ(gridCell(*g, x, 0), OutsideCode) << x;
        EXPECT_EQ(gridCell(*g, x, LevelRows - 1), OutsideCode) << x;
    }
    for (int y = 0; y < LevelRows; ++y) {
        EXPECT_EQ(gridCell(*g, 0, y), OutsideCode) << y;
        EXPECT_EQ(gridCell(*g, LevelCols - 1, y), OutsideCode) << y;
    }
    int background = 0, solid = 0, techbots = 0, bonuses = 0, food = 0;
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) {
            CellCode c = gridCell(*g, x, y);
            // A code is canonical when mapping it to its picture and back returns the same code.
            // Each picture may then appear under only one code.
            ASSERT_EQ(cellCodeOf(tileIndexOf(c)), c) << "not canonical at " << x << "," << y;
            background += isBackgroundCode(c);
            solid += isSolidCode(c);
            if (!isObjectCode(c)) continue;
            techbots += Techbots.count(c);
            bonuses += Bonuses.count(c);
            food += Food.count(c);
            // Nothing floats: every object stands on a wall, floor or platform.
            EXPECT_TRUE(isSolidCode(gridCell(*g, x, y + 1))) << x << "," << y;
        }
    // More than half the cells must be background and more than a tenth solid, so the level is
    // mostly open space with walls.
    EXPECT_GT(background, LevelCells / 2);
    EXPECT_GT(solid, LevelCells / 10);
    EXPECT_GE(techbots, 10);
    EXPECT_GE(bonuses, 20);
    EXPECT_GE(food, 5);
}

TEST(DemoLevels, LibraryHoldsEveryPicture) {
    auto g = built(buildLibraryLevel);
    std::set<CellCode> codes(std::begin(g->cells), std::end(g->cells));
    // The picture indices 0..TileCount-1 must each appear at least once among the library's cell
    // codes.
    for (int i = 0; i < TileCount; ++i)
        EXPECT_TRUE(codes.count(cellCodeOf(static_cast<TileIndex>(i)))) << "picture " << i;
    for (CellCode c : codes) EXPECT_EQ(cellCodeOf(tileIndexOf(c)), c);
}

TEST(DemoLevels, ProgramFillsADirectoryAndKeepsUserFiles) {
    ScratchDir dir;
    // The test runs inside ScratchDir, so "." is a fresh empty directory.
    ASSERT_EQ(runProgram({program, "."}).status, 0);
    EXPECT_EQ(listDir("."), (std::vector<std::string>{"KORMATH1.KZ1", "LIBRARY.OV", "orvandel.cfg",
                                                      "orvandel.dat"}));
    for (const char* name : {"KORMATH1.KZ1", "LIBRARY.OV"})
        EXPECT_EQ(readFile(name).size(), 23040u);
    EXPECT_EQ(readFile("orvandel.dat").size(), 63650u);

    auto g = built(buildSampleLevel);
    Bytes expected(LevelFileBytes);
    gridToBytes(*g, expected.data());
    EXPECT_EQ(readFile("KORMATH1.KZ1"), expected);

    // The settings file says what the demo needs and nothing else.
    ASSERT_EQ(loadSettings(), 0);
    // The settings file must give DisplayOBID, both paths empty, and nothing from its #-prefixed
    // lines. That is why Silent and EditGrid stay 0 even though those lines say Yes.
    EXPECT_EQ(settings.DisplayOBID, 1);
    EXPECT_STREQ(settings.VornPath, "");
    EXPECT_STREQ(settings.LevelPath, "");
    EXPECT_EQ(settings.PrimaryButton, 1);
    EXPECT_EQ(settings.AutoFilename, 1);
    EXPECT_EQ(settings.Silent, 0);
    EXPECT_EQ(settings.EditGrid, 0);

    // A level the user changed survives a second run, but not --force.
    writeText("KORMATH1.KZ1", "edited");
    ASSERT_EQ(runProgram({program, "."}).status, 0);
    // The 6-byte size is the length of "edited", showing the user's file was left untouched.
    EXPECT_EQ(readFile("KORMATH1.KZ1").size(), 6u);
    ASSERT_EQ(runProgram({program, "--force", "."}).status, 0);
    EXPECT_EQ(readFile("KORMATH1.KZ1"), expected);

    // A directory that is not there yet is made, with its parents.
    ASSERT_EQ(runProgram({program, "new/levels"}).status, 0);
    EXPECT_EQ(readFile("new/levels/KORMATH1.KZ1"), expected);
    writeText("plain", "a file");
    // "plain" is a regular file, so creating "plain/levels" fails. The program must report it
    // through usage with status 1.
    RunResult blocked = runProgram({program, "plain/levels"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.output.find("Cannot create plain/levels"), std::string::npos)
        << blocked.output;

    RunResult bad = runProgram({program});
    EXPECT_EQ(bad.status, 1);
    // rfind at position 0 only matches at the start, so this checks that the output begins with
    // "ERROR.  ".
    EXPECT_EQ(bad.output.rfind("ERROR.  ", 0), 0u) << bad.output;
}
