/*
 * Checks the four object operations, which read a class and then a share from two popups, choose
 * members with isAffected, and change, move, remove or add objects. Levels come from a seeded
 * sprinkle of class members, solids, other backgrounds and a classless object, so every test can
 * be repeated exactly. Menu answers are queued in menuAnswers before each operation and the popups
 * are read off uiLog. Each test compares the level after the operation with a copy taken before
 * it, checking that cells outside the chosen class are untouched. Fixed-seed hashes pin the exact
 * order of the random draws.
 */
#include "ops/object_ops.h"

#include <map>

#include "ops/grid_search.h"
#include "ops/object_classes.h"
#include "ops/tests/ops_fixture.h"
#include "platform/random.h"

namespace {

using ObjectOpsTest = OpsTest;

// The log line recorded for the class popup, shown at 155,16 with its four entries in menu order.
const std::string classMenu = "menu:155,16:~T~echbots|~B~onuses|~F~ood|~E~verything";
// Ten entries from 100 % down to 10 %, so share answer 1 means every member and 10 means about a
// tenth.
const std::string shareMenu =
    "menu:155,16:1~0~0%|~9~0%|~8~0%|~7~0%|~6~0%|~5~0%|~4~0%|~3~0%|~2~0%|~1~0%";

// Class answers count from 1 in the order of classMenu; the same numbers index objectClasses.
constexpr int Techbots = 1;
constexpr int Bonuses = 2;
constexpr int Food = 3;
constexpr int Everything = 4;

// Queues the class answer and then the share answer, in the order the two popups ask.
void answer(int objectClass, int share) {
    menuAnswers = {objectClass, share};
}

bool inClass(int objectClass, CellCode code) {
    return isClassMember(objectClasses[objectClass], code);
}

// A level of background 0x0420 with members of every class sprinkled over
// it, some in runs, some next to solids, some in the edge columns.
void sprinkle(std::uint32_t seed) {
    fillGrid(0x0420);
    seedRandom(seed);
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) {
            const int r = randomMod(40);
            if (r < 4)
                setCell(x, y, objectClassCodes[randomMod(ObjectClassCodeCount)]);
            else if (r < 6)
                setCell(x, y, 0x2A80);
            else if (r < 7)
                setCell(x, y, 0x0440);
            else if (r < 8)
                setCell(x, y, 0x3011); // an object of no class
        }
}

// Counts each object code (0x3000 and up), so equal maps mean objects were only moved, never lost
// or doubled.
std::map<CellCode, int> objectCounts() {
    std::map<CellCode, int> counts;
    for (CellCode cell : activeGrid->cells)
        if (cell >= 0x3000) ++counts[cell];
    return counts;
}

using Operation = void (*)();
const Operation operations[] = {changeObjects, scrambleObjects, thinObjects, thickenObjects};

} // namespace

TEST_F(ObjectOpsTest, DismissedMenusChangeNothing) {
    for (Operation operation : operations) {
        // An empty queue dismisses the class popup; Food alone reaches the share popup and
        // dismisses that.
        for (std::deque<int> answers : {std::deque<int>{}, std::deque<int>{Food}}) {
            sprinkle(9);
            setPattern(2, 1, {5, 6});
            const std::uint32_t before = gridHash();
            uiLog.clear();
            menuAnswers = answers;
            operation();
            EXPECT_EQ(gridHash(), before);
            EXPECT_EQ(patternSize.width, 2); // not even scramble's copy is made
            std::vector<std::string> expected = {"show:Which Object Class?", classMenu, "clear"};
            if (!answers.empty()) {
                for (const char* line : {"show:How Many To Affect?", shareMenu.c_str(), "clear"})
                    expected.push_back(line);
                // A dismissed share popup leaves affectChoice at 0.
                EXPECT_EQ(affectChoice, 0);
            }
            EXPECT_EQ(uiLog, expected);
        }
    }
}

TEST_F(ObjectOpsTest, IsAffectedMatchesTheChosenShare) {
    for (int choice = 1; choice <= 10; ++choice) {
        seedRandom(100 + choice);
        int hits = 0;
        // Share 1 must hit in all 10000 calls; shares 2 to 10 hit about (11 - choice) * 1000
        // times, within 250.
        for (int i = 0; i < 10000; ++i) hits += isAffected(choice);
        // (11 - choice) tenths, within a generous margin.
        EXPECT_NEAR(hits, (11 - choice) * 1000, 250) << choice;
        if (choice == 1) {
            EXPECT_EQ(hits, 10000);
        }
    }
    // At 10 % only a draw of 9 counts.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        seedRandom(seed);
        const bool expected = randomScaled(10) == 9;
        seedRandom(seed);
        EXPECT_EQ(isAffected(10), expected);
    }
}

TEST_F(ObjectOpsTest, ChangeKeepsEachObjectInItsClass) {
    struct Case {
        int objectClass;
        int share;
    };
    for (const Case c : {Case{Food, 1}, Case{Techbots, 5}, Case{Bonuses, 10}}) {
        sprinkle(21);
        const LevelGrid before = *activeGrid;
        answer(c.objectClass, c.share);
        uiLog.clear();
        changeObjects();
        EXPECT_EQ(affectChoice, c.share);
        int changed = 0;
        int members = 0;
        for (int i = 0; i < LevelCells; ++i) {
            const CellCode was = before.cells[i];
            const CellCode now = activeGrid->cells[i];
            // Cells outside the class must keep their codes; class members may change only to
            // another member.
            if (!inClass(c.objectClass, was)) {
                ASSERT_EQ(now, was);
                continue;
            }
            ++members;
            EXPECT_TRUE(inClass(c.objectClass, now));
            changed += now != was;
        }
        EXPECT_GT(changed, 0);
        // At 10 % fewer than a fifth of the members may change, which leaves room for chance but
        // fails at 100 %.
        if (c.share == 10) {
            EXPECT_LT(changed, members / 5);
        }
        EXPECT_EQ(uiLog.back(), "clear");
        EXPECT_EQ(uiLog[uiLog.size() - 2], "show:Changing Level...");
    }

    // Everything lets a techbot become a bonus or food.
    fillGrid(0x0420);
    // A hundred techbots at 100 % make it all but certain that Everything turns at least one into
    // another class.
    for (int x = 0; x < 100; ++x) setCell(x, 10, 0x300B);
    answer(Everything, 1);
    changeObjects();
    int others = 0;
    for (int x = 0; x < 100; ++x) others += !inClass(Techbots, getCell(x, 10));
    EXPECT_GT(others, 0);
}

TEST_F(ObjectOpsTest, ScrambleMovesObjectsOnlyToNearbyMatchingBackground) {
    for (std::uint32_t seed : {3u, 4u, 5u}) {
        sprinkle(seed);
        const LevelGrid before = *activeGrid;
        const auto countsBefore = objectCounts();
        setPattern(2, 2, {1, 2, 3, 4});
        answer(Everything, 1);
        scrambleObjects();

        EXPECT_EQ(objectCounts(), countsBefore); // nothing lost, nothing doubled
        int moved = 0;
        for (int y = 0; y < LevelRows; ++y)
            for (int x = 0; x < LevelCols; ++x) {
                // The copy is read in rows of 128 cells, matching the level's width.
                const CellCode was = before.cells[y * 128 + x];
                const CellCode now = getCell(x, y);
                if (x == 0 || x == 127) {
                    // Edge columns are never looked at, nor chosen as targets.
                    ASSERT_EQ(now, was) << x << "," << y;
                    continue;
                }
                // Solids and objects of no class never change.
                if (!isBackgroundCode(was) && !inClass(Everything, was)) {
                    ASSERT_EQ(now, was) << x << "," << y;
                }
                if (now == was || !inClass(Everything, now)) continue;
                // A new object here came from within ten cells.
                ++moved;
                bool near = false;
                // A moved object must equal some code within ten cells on each side of its new
                // place in the level before.
                for (int b = -10; b <= 10; ++b)
                    for (int a = -10; a <= 10; ++a)
                        near = near || gridCell(before, x + a, y + b) == now;
                EXPECT_TRUE(near) << x << "," << y;
            }
        // At 100 % over a sprinkled level, more than 100 arrivals show that scramble really moved
        // objects.
        EXPECT_GT(moved, 100);
        EXPECT_EQ(patternSize.width, 1);
        EXPECT_EQ(patternSize.height, 1);
        EXPECT_EQ(getPatternCell(0, 0), 0);
    }
}

TEST_F(ObjectOpsTest, ScrambleLeavesTheBackgroundFoundToTheLeft) {
    struct Case {
        CellCode leftOfObject;
        CellCode vacated;
    };
    // Rows of 0x0440 around the object, with one cell to its left varied.
    for (const Case c : {Case{0x0460, 0x0460}, Case{0x2A80, 0}, Case{0x304D, 0}}) {
        // The left neighbour decides what the vacated cell gets: 0x0460 passes through as
        // background, while a solid or 0x304D ends the search and leaves 0.
        fillGrid(0x0440);
        setCell(59, 40, c.leftOfObject);
        setCell(60, 40, 0x3051);
        answer(Food, 1);
        seedRandom(8);
        scrambleObjects();
        EXPECT_EQ(countCode(0x3051), 1);
        EXPECT_NE(getCell(60, 40), 0x3051);
        EXPECT_EQ(getCell(60, 40), c.vacated);
    }

    // Targets must match their left neighbour; a level of alternating codes
    // offers none, so the object stays.
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) setCell(x, y, x % 2 ? 0x0440 : 0x0460);
    setCell(60, 40, 0x3051);
    answer(Food, 1);
    scrambleObjects();
    // No cell equals its left neighbour, so there is no target and the object keeps its place.
    EXPECT_EQ(getCell(60, 40), 0x3051);
}

TEST_F(ObjectOpsTest, ThinRemovesMembersDownToTheBackgroundOnTheirLeft) {
    sprinkle(12);
    const LevelGrid before = *activeGrid;
    answer(Bonuses, 1);
    uiLog.clear();
    thinObjects();
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) {
            const CellCode was = before.cells[y * 128 + x];
            if (!inClass(Bonuses, was)) {
                ASSERT_EQ(getCell(x, y), was);
                continue;
            }
            // What backgroundLeftOf finds in the thinned level is what it
            // found when this cell was reached: cells to the left were done.
            EXPECT_EQ(getCell(x, y), backgroundLeftOf(x, y)) << x << "," << y;
        }
    EXPECT_EQ(uiLog[uiLog.size() - 2], "show:Thinning Level...");

    // A bonus with no background to its left gives code 0.
    fillGrid(0x0440);
    // Column 0 has nothing to its left and column 10 has a solid directly left, so both get 0.
    setCell(0, 5, 0x3000);
    setCell(9, 5, 0x2A80);
    setCell(10, 5, 0x3000);
    answer(Bonuses, 1);
    thinObjects();
    EXPECT_EQ(getCell(0, 5), 0);
    EXPECT_EQ(getCell(10, 5), 0);
}

TEST_F(ObjectOpsTest, ThickenAddsOneMemberRightOfEachRunOnBackground) {
    struct Case {
        const char* what;
        std::vector<int> members; // columns in row 30 holding 0x3015
        int solidAt;              // a solid at this column, or -1
        std::vector<int> newAt;   // columns that get a new food object
    };
    const Case cases[] = {
        {"single", {40}, -1, {41}},
        {"run of three", {40, 41, 42}, -1, {43}},
        {"solid on the right", {40}, 41, {}},
        {"two apart", {40, 42}, -1, {41, 43}},
        {"edge columns are not looked at", {0, 127}, -1, {}},
        {"column 126 fills 127", {126}, -1, {127}},
    };
    for (const Case& c : cases) {
        fillGrid(0x0440);
        for (int x : c.members) setCell(x, 30, 0x3015);
        if (c.solidAt >= 0) setCell(c.solidAt, 30, 0x2A80);
        answer(Food, 1);
        thickenObjects();
        int food = 0;
        // All food members in the row are counted, so a new object outside newAt would make the
        // total fail.
        for (int x = 0; x < LevelCols; ++x) food += inClass(Food, getCell(x, 30));
        EXPECT_EQ(food, static_cast<int>(c.members.size() + c.newAt.size())) << c.what;
        for (int x : c.newAt) EXPECT_TRUE(inClass(Food, getCell(x, 30))) << c.what << " " << x;
        // The background loses only the food cells and the solid, so thicken wrote nowhere else.
        EXPECT_EQ(countCode(0x0440), LevelCells - food - (c.solidAt >= 0)) << c.what;
    }
}

TEST_F(ObjectOpsTest, ExactResultsForFixedSeeds) {
    // Any change in the order of the draws changes these.
    struct Case {
        Operation operation;
        int objectClass;
        int share;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {changeObjects, Everything, 3, 2757658468u},
        {scrambleObjects, Everything, 2, 456925590u},
        {thinObjects, Bonuses, 6, 733763592u},
        {thickenObjects, Techbots, 4, 1972243425u},
    };
    for (const Case& c : cases) {
        sprinkle(31);
        answer(c.objectClass, c.share);
        // The reseed after sprinkle starts each operation's draws from the same known state.
        seedRandom(2026);
        c.operation();
        EXPECT_EQ(gridHash(), c.hash) << c.objectClass << " " << c.share;
    }
}
