/*
 * Checks mirrorLevel on small hand-built levels, reading cells back after the flip, in which
 * column x ends at 127 - x (10 goes to 117, 40 to 87, 0 to 127). The tests cover, in turn, the six
 * announced stages, the code pairs that change on a flip, ext-floor objects moving back beside a
 * solid, the shuffle that moves objects with no background on their left, and the pattern and the
 * library screen. Each case refills the level first, because mirrorLevel works on activeGrid in
 * place and the fixture's grid persists between cases.
 */
#include "ops/mirror_level.h"

#include "ops/grid_search.h"
#include "ops/tests/ops_fixture.h"

namespace {

using MirrorTest = OpsTest;

// A column in row 20 and the code placed there.
struct Placed {
    int x;
    CellCode code;
};

// Row 20 of a level of background 0x0420, with the cells given.
void buildRow(std::initializer_list<Placed> cells, CellCode background = 0x0420) {
    // The whole level is refilled first, so any cell outside the given ones reads as the
    // background.
    fillGrid(background);
    for (const Placed& p : cells) setCell(p.x, 20, p.code);
}

} // namespace

// An all-zero level stays all zero, yet every stage still shows its message and clears it.
TEST_F(MirrorTest, FlipsRowsAndAnnouncesEachStage) {
    fillGrid(0);
    mirrorLevel();
    EXPECT_EQ(countCode(0), LevelCells);
    EXPECT_EQ(uiLog, (std::vector<std::string>{
                         "show:Mirroring Level...", "clear", "show:Fixing Background...", "clear",
                         "show:Fixing Solids...", "clear", "show:Fixing Actives...", "clear",
                         "show:Fixing Ext Floors...", "clear", "show:Active Shuffle...", "clear"}));

    // The level is still all zero from the first mirror, so these two cells are the only non-zero
    // codes.
    setCell(10, 3, 0x0420);
    setCell(0, 89, 0x0700);
    mirrorLevel();
    EXPECT_EQ(getCell(117, 3), 0x0420); // in no list: moves, keeps its code
    EXPECT_EQ(getCell(127, 89), 0x0740);
    // Two non-zero cells after the flip prove that no other cell was written.
    EXPECT_EQ(countCode(0), LevelCells - 2);
}

// Each code is mirrored once and then back; where twice differs from the code, the pair is
// one-way, as 0x2300 goes to 0x2360 and then to 0x2340.
TEST_F(MirrorTest, PairListsInTheirOrderAndMirroringTwice) {
    // Each code alone in a level of 0x0420, at column 40 (so at 87 after).
    struct Case {
        CellCode code;
        CellCode once;
        CellCode twice;
    };
    const Case cases[] = {
        {0x0700, 0x0740, 0x0700}, // two-way pairs come back
        {0x0CA0, 0x1160, 0x0CA0}, {0x1400, 0x13E0, 0x1400}, {0x2340, 0x2360, 0x2340},
        {0x2360, 0x2340, 0x2360}, {0x2300, 0x2360, 0x2340}, // one-way: many codes end as one
        {0x2380, 0x23A0, 0x2380}, {0x23A0, 0x2380, 0x23A0}, {0x2320, 0x2380, 0x23A0},
        {0x2A80, 0x2AA0, 0x2A80}, {0x2AA0, 0x2A80, 0x2AA0}, {0x2AC0, 0x2AA0, 0x2A80},
        {0x2F00, 0x2F20, 0x2F00}, {0x303E, 0x303F, 0x303E}, {0x3009, 0x300A, 0x3009},
        {0x0701, 0x0701, 0x0701}, // whole codes: other low bits match nothing
    };
    for (const Case& c : cases) {
        fillGrid(0x0420);
        setCell(40, 20, c.code);
        mirrorLevel();
        EXPECT_EQ(getCell(87, 20), c.once) << std::hex << c.code;
        mirrorLevel();
        EXPECT_EQ(getCell(40, 20), c.twice) << std::hex << c.code;
        // The background stays at every other cell, so a pair lookup writes only the mirrored
        // cell.
        EXPECT_EQ(countCode(0x0420), LevelCells - 1) << std::hex << c.code;
    }
}

TEST_F(MirrorTest, ExtFloorObjectsGoBackAgainstTheSolidOnTheirLeft) {
    struct Case {
        const char* what;
        std::vector<Placed> before;
        std::vector<Placed> after;
    };
    // In the last case the object lands at 90 and the solid at 89, already beside each other, so
    // nothing moves.
    const Case cases[] = {
        // Flip: object to 122, solid to 118 (then 0x2AA0); they change places.
        {"swap with the solid", {{5, 0x3036}, {9, 0x2A80}}, {{118, 0x3036}, {122, 0x2AA0}}},
        {"no solid to the left", {{5, 0x3036}}, {{122, 0x3036}}},
        {"objects between are passed",
         {{5, 0x3036}, {7, 0x3011}, {9, 0x1900}},
         {{118, 0x3036}, {120, 0x3011}, {122, 0x1920}}},
        // Flip: object to 90, solid to 27; the object goes to 28 and the code
        // that was at 28 goes to 90.
        {"move next to the solid",
         {{37, 0x3019}, {99, 0x0440}, {100, 0x2A80}},
         {{27, 0x2AA0}, {28, 0x3019}, {90, 0x0440}}},
        {"solid directly left", {{37, 0x3019}, {38, 0x2A80}}, {{89, 0x2AA0}, {90, 0x3019}}},
    };
    for (const Case& c : cases) {
        fillGrid(0x0420);
        for (const Placed& p : c.before) setCell(p.x, 20, p.code);
        mirrorLevel();
        // The listed cells are counted so that the background count below proves no other cell
        // changed.
        int others = 0;
        for (const Placed& p : c.after) {
            EXPECT_EQ(getCell(p.x, 20), p.code) << c.what << " at " << p.x;
            ++others;
        }
        EXPECT_EQ(countCode(0x0420), LevelCells - others) << c.what;
    }
}

// Moving means one column to the right: an object that moves leaves column 7 with the level's
// background.
TEST_F(MirrorTest, ShuffleMovesObjectsWithoutBackgroundOnTheirLeft) {
    struct Case {
        const char* what;
        std::vector<Placed> before;
        int objectAfter; // column of the object after mirroring
        CellCode background = 0x0420;
    };
    // The object sits at column 120 (7 after the flip).
    const Case cases[] = {
        {"solid on its left after the flip", {{121, 0x2A80}, {120, 0x3010}}, 8},
        {"exempt code stays", {{121, 0x2A80}, {120, 0x3001}}, 7},
        {"background on its left stays", {{120, 0x3010}}, 7},
        {"a blocking object counts as none", {{121, 0x3021}, {120, 0x3010}}, 8},
        {"solid on its right blocks", {{121, 0x2A80}, {120, 0x3010}, {119, 0x2A80}}, 7},
        {"background code 0 counts as none", {{120, 0x3010}}, 8, 0x0000},
        {"exempt before the flip, its partner moves", {{121, 0x2A80}, {120, 0x301C}}, 8},
    };
    for (const Case& c : cases) {
        fillGrid(c.background);
        CellCode object = 0;
        for (const Placed& p : c.before) {
            setCell(p.x, 20, p.code);
            if (p.x == 120) object = p.code;
        }
        mirrorLevel();
        // 0x301C is exempt only before the flip; its mirrored code 0x301B is not, so that is the
        // code expected at column 8.
        const CellCode mirrored = object == 0x301C ? 0x301B : object;
        EXPECT_EQ(getCell(c.objectAfter, 20), mirrored) << c.what;
        if (c.objectAfter == 8) {
            EXPECT_EQ(getCell(7, 20), c.background) << c.what;
        }
    }
}

// The work level is all zero from the fixture, so a zero first cell there shows that only the
// library level was mirrored.
TEST_F(MirrorTest, LeavesThePatternAndWorksOnTheLibrary) {
    setPattern(2, 2, {1, 2, 3, 4});
    activeGrid = libraryLevel;
    currentScreen = 1;
    buildRow({{0, 0x0700}});
    mirrorLevel();
    EXPECT_EQ(getCell(127, 20), 0x0740);
    EXPECT_EQ(workLevel->cells[0], 0);
    EXPECT_EQ(patternSize.width, 2);
    EXPECT_EQ(getPatternCell(1, 1), 4);
}
