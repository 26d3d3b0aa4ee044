#include "ops/maze.h"

#include <algorithm>
#include <set>

#include "ops/grid_search.h"
#include "ops/maze_tables.h"
#include "ops/tests/ops_fixture.h"
#include "platform/random.h"

namespace {

using MazeTest = OpsTest;

constexpr CellCode R = 0x2A80;
constexpr CellCode O = 0x1180;

bool isWallCode(CellCode code) {
    return code == R ||
           std::find(std::begin(wallEdgeTable), std::end(wallEdgeTable), code) !=
               std::end(wallEdgeTable) ||
           code == 0x2680 || code == 0x26A0;
}

int count(CellCode code) {
    return countCode(code);
}

} // namespace

TEST_F(MazeTest, InvariantsOfGeneratedMazes) {
    for (std::uint32_t seed : {1u, 2u, 77u, 1234u, 99999u, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        uiLog.clear();
        setPattern(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        seedRandom(seed);
        ASSERT_EQ(generateMaze(1), 0);

        // The walk keeps off a frame of four cells (five on the right and at
        // the bottom); only the wall passes touch it.
        for (int y = 0; y < LevelRows; ++y)
            for (int x = 0; x < LevelCols; ++x)
                if (x < 4 || x > 122 || y < 4 || y > 84) {
                    ASSERT_TRUE(isWallCode(getCell(x, y))) << x << "," << y;
                }

        // The required objects, once each, the companion right of the start.
        EXPECT_EQ(count(0x3032), 1);
        EXPECT_EQ(count(0x3011), 1);
        EXPECT_EQ(count(0x3006), 1);
        for (int y = 0; y < LevelRows; ++y)
            for (int x = 0; x < LevelCols; ++x)
                if (getCell(x, y) == 0x3032) {
                    EXPECT_EQ(getCell(x + 1, y), 0x3006);
                }

        // Open space is all backdrop: 0x1180 only where the backdrop has it,
        // and no cell still marked by the walk outside the backdrop.
        for (int y = 0; y < LevelRows; ++y)
            for (int x = 0; x < LevelCols; ++x) {
                const CellCode code = getCell(x, y);
                if (code >= 0x1180 && code <= 0x11E0) {
                    ASSERT_EQ(code, backdropPattern[(y % 4) * 5 + x % 5]) << x << "," << y;
                }
            }
        EXPECT_GT(count(0x1180), 0);

        // The pattern was scratch space and ends as one cell of code 0.
        EXPECT_EQ(patternSize.width, 1);
        EXPECT_EQ(patternSize.height, 1);
        EXPECT_EQ(getPatternCell(0, 0), 0);

        EXPECT_EQ(uiLog, (std::vector<std::string>{
                             "show:Maze Solids...", "clear", "show:Maze Background...", "clear",
                             "show:Maze Actives...", "clear", "show:Beautifying...", "clear"}));
    }
}

TEST_F(MazeTest, ExactMazesForFixedSeeds) {
    // Any change in the order or kind of the random draws changes these.
    struct Case {
        std::uint32_t seed;
        int placeActives;
        std::uint32_t hash;
        int nextDraw; // the generator's next value afterwards
    };
    const Case cases[] = {
        {1, 1, 3065707825u, 27070},
        {42, 1, 1818517957u, 27735},
        {42, 0, 948141821u, 28613},
        {20261212, 1, 3380460723u, 22628},
    };
    for (const Case& c : cases) {
        seedRandom(c.seed);
        generateMaze(c.placeActives);
        EXPECT_EQ(gridHash(), c.hash) << c.seed << " " << c.placeActives;
        EXPECT_EQ(nextRandom(), c.nextDraw) << c.seed << " " << c.placeActives;
    }
}

TEST_F(MazeTest, CeilingObjectGoesIntoRockOverOpenSpace) {
    // Rock two rows deep over one open row, again and again: only rock cells
    // of the lower rock row have rock above and beside them and open below.
    fillGrid(R);
    for (int y = 2; y < LevelRows; y += 3) fillRow(y, O);
    const ActivePlacement& ceiling = activeForDraw(activesTable3, 10).place;
    ASSERT_EQ(ceiling.code, 0x302A);
    seedRandom(8);
    ASSERT_EQ(placeObject(ceiling.code, ceiling.centre, ceiling.above, ceiling.right, ceiling.below,
                          ceiling.left),
              1);
    EXPECT_EQ(lastPlaced.y % 3, 1);
    EXPECT_EQ(getCell(lastPlaced.x, lastPlaced.y + 1), O);
    EXPECT_EQ(count(0x302A), 1);
}

TEST_F(MazeTest, WithoutActivesOnlyTheRequiredObjectsAndPiecesStand) {
    seedRandom(5);
    generateMaze(0);
    std::set<CellCode> objects;
    for (CellCode cell : activeGrid->cells)
        if (cell >= 0x3000) objects.insert(cell);
    // 0x3010 comes with background kind 0; nothing from the actives tables.
    for (CellCode code : objects)
        EXPECT_TRUE(code == 0x3032 || code == 0x3006 || code == 0x3011 || code == 0x3010)
            << std::hex << code;
}

TEST_F(MazeTest, CarveRectCutsRockAndVerticalCutsOnly) {
    fillGrid(R);
    setCell(5, 5, 0x11C0);
    setCell(6, 5, 0x1180);
    setCell(7, 5, 0x11E0);
    setCell(8, 5, 0x11A0);
    setCell(5, 6, 0x0420);
    carveRect(9, 6, 5, 5, 0x11A0); // corners in any order
    EXPECT_EQ(getCell(5, 5), 0x11C0);
    EXPECT_EQ(getCell(6, 5), 0x1180);
    EXPECT_EQ(getCell(7, 5), 0x11A0);
    EXPECT_EQ(getCell(8, 5), 0x11A0);
    EXPECT_EQ(getCell(9, 5), 0x11A0);
    EXPECT_EQ(getCell(5, 6), 0x0420);
    EXPECT_EQ(count(0x11A0), 3 + 4);
    carveRect(126, 88, 130, 95, O); // beyond the edge nothing is written
    EXPECT_EQ(count(O), 1 + 2 * 2);
}

TEST_F(MazeTest, MatchAndWrite) {
    fillGrid(R);
    // A corridor three rows tall between rock, columns 10..16, rows 21..23.
    for (int y = 21; y <= 23; ++y)
        for (int x = 10; x <= 16; ++x) setCell(x, y, O);
    const BackgroundKind& kind1 = backgroundKinds[1];
    EXPECT_EQ(matchAndWrite(11, 20, kind1.match, kind1.write), 0); // one column off
    EXPECT_EQ(count(O), 21);
    EXPECT_EQ(matchAndWrite(10, 20, kind1.match, kind1.write), 1);
    EXPECT_EQ(getCell(10, 21), 0x1380);
    EXPECT_EQ(getCell(15, 23), 0x1480);
    EXPECT_EQ(getCell(16, 21), O); // the write piece is narrower than its match
    EXPECT_EQ(count(O), 3);

    // Beyond the grid reads as rock and takes no writes: a shaft open at the
    // top edge counts as closed there.
    fillGrid(R);
    for (int y = 0; y < 4; ++y) setCell(2, y, O);
    EXPECT_EQ(matchAndWrite(1, -1, deadEndTop, wallBlock), 1);
    EXPECT_EQ(count(R), LevelCells);
}

TEST_F(MazeTest, PlaceObjectTriesThirtyCellsAndRemembersTheLast) {
    fillGrid(O);
    seedRandom(3);
    EXPECT_EQ(placeObject(0x3050, O, O, O, AnyCode, O), 1);
    EXPECT_EQ(getCell(lastPlaced.x, lastPlaced.y), 0x3050);
    EXPECT_GE(lastPlaced.x, 5);
    EXPECT_LE(lastPlaced.x, 122);
    EXPECT_GE(lastPlaced.y, 5);
    EXPECT_LE(lastPlaced.y, 84);

    // No cell fits: thirty tries, two draws each, and nothing written.
    seedRandom(3);
    for (int i = 0; i < 60; ++i) nextRandom();
    const int after = nextRandom();
    seedRandom(3);
    EXPECT_EQ(placeObject(0x3050, O, O, O, R, O), 0);
    EXPECT_EQ(nextRandom(), after);
    EXPECT_EQ(count(0x3050), 1);
}

TEST_F(MazeTest, RequiredObjectsGiveUpOnlyWhenNoCellFits) {
    // A floor of open cells over rock, open above: any inner cell fits.
    fillGrid(R);
    for (int x = 20; x <= 100; ++x) {
        setCell(x, 40, O);
        setCell(x, 39, O);
    }
    seedRandom(11);
    EXPECT_EQ(placeRequiredObjects(), 0);
    EXPECT_EQ(count(0x3032), 1);
    EXPECT_EQ(count(0x3011), 1);
    EXPECT_EQ(getCell(lastPlaced.x, lastPlaced.y), 0x3011);

    // Solid rock: the bound ends the retries; nothing is written, not even
    // the start object's companion.
    fillGrid(R);
    seedRandom(11);
    EXPECT_EQ(placeRequiredObjects(), 1);
    EXPECT_EQ(count(R), LevelCells);
}
