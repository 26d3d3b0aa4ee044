#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "level/undo_journal.h"

namespace {

// A level's state as the journal sees it: the grid and the name slot.
struct State {
    LevelGrid grid{};
    char name[LevelNameBytes] = {};
    bool operator==(const State& o) const {
        return std::memcmp(&grid, &o.grid, sizeof grid) == 0 &&
               std::memcmp(name, o.name, sizeof name) == 0;
    }
};

// One random change of the kinds the editor makes: a few cells, a
// rectangle, the whole grid, scattered single cells, a new name.
void randomChange(State& s, std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const CellCode code = static_cast<CellCode>(rng());
    switch (pick(5)) {
    case 0:
        setGridCell(s.grid, pick(LevelCols), pick(LevelRows), code);
        break;
    case 1: {
        const int x = pick(LevelCols), y = pick(LevelRows), w = 1 + pick(20), h = 1 + pick(10);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) setGridCell(s.grid, x + i, y + j, code ^ (i * 7));
        break;
    }
    case 2:
        for (CellCode& c : s.grid.cells) c = static_cast<CellCode>(code + (rng() & 3));
        break;
    case 3:
        for (int n = 0; n < 200; ++n) s.grid.cells[pick(LevelCells)] = static_cast<CellCode>(rng());
        break;
    default:
        std::snprintf(s.name, sizeof s.name, "LEVEL%d.KZ%d", pick(10), pick(10));
        break;
    }
}

// Random interleavings of new changes, undo and redo against the plain model:
// a list of whole states and the index of the present one.
TEST(UndoJournal, AgreesWithAListOfWholeSnapshots) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        UndoJournal journal;
        State live;
        std::vector<State> model{live};
        std::size_t at = 0;
        for (int op = 0; op < 1500; ++op) {
            const unsigned roll = rng() % 10;
            bool nameChanged = false;
            if (roll < 5) {
                State before = live;
                randomChange(live, rng);
                bool recorded =
                    journalRecord(journal, before.grid, before.name, live.grid, live.name);
                ASSERT_EQ(recorded, !(before == live)) << "seed " << seed << " op " << op;
                if (recorded) {
                    model.resize(at + 1);
                    model.push_back(live);
                    ++at;
                }
            } else if (roll < 8) {
                ASSERT_EQ(journalUndo(journal, live.grid, live.name, nameChanged), at > 0);
                if (at > 0) --at;
            } else {
                ASSERT_EQ(journalRedo(journal, live.grid, live.name, nameChanged),
                          at + 1 < model.size());
                if (at + 1 < model.size()) ++at;
            }
            ASSERT_TRUE(live == model[at]) << "seed " << seed << " op " << op;
        }
        // All the way back gives the first state, all the way forward the last.
        bool nameChanged = false;
        while (journalUndo(journal, live.grid, live.name, nameChanged)) {
        }
        EXPECT_TRUE(live == model.front());
        while (journalRedo(journal, live.grid, live.name, nameChanged)) {
        }
        EXPECT_TRUE(live == model.back());
    }
}

TEST(UndoJournal, NameStepsSayTheyChangedTheName) {
    UndoJournal journal;
    State a, b;
    std::strcpy(a.name, "OLD.KZ1");
    b = a;
    setGridCell(b.grid, 3, 3, 0x3000);
    std::strcpy(b.name, "NEW.KZ1");
    ASSERT_TRUE(journalRecord(journal, a.grid, a.name, b.grid, b.name));
    State c = b;
    setGridCell(c.grid, 4, 4, 0x3001);
    ASSERT_TRUE(journalRecord(journal, b.grid, b.name, c.grid, c.name));

    bool nameChanged = true;
    ASSERT_TRUE(journalUndo(journal, c.grid, c.name, nameChanged));
    EXPECT_FALSE(nameChanged);
    ASSERT_TRUE(journalUndo(journal, c.grid, c.name, nameChanged));
    EXPECT_TRUE(nameChanged);
    EXPECT_STREQ(c.name, "OLD.KZ1");
    ASSERT_TRUE(journalRedo(journal, c.grid, c.name, nameChanged));
    EXPECT_TRUE(nameChanged);
    EXPECT_STREQ(c.name, "NEW.KZ1");
}

TEST(UndoJournal, CleanStateFollowsUndoRedoAndIsLostWithTheRedoSteps) {
    UndoJournal journal;
    State s;
    auto change = [&](CellCode code) {
        State before = s;
        s.grid.cells[0] = code;
        journalRecord(journal, before.grid, before.name, s.grid, s.name);
    };
    bool nameChanged = false;
    EXPECT_TRUE(journalAtClean(journal));
    change(1);
    EXPECT_FALSE(journalAtClean(journal));
    journalMarkClean(journal); // saved in state 1
    change(2);
    EXPECT_FALSE(journalAtClean(journal));
    journalUndo(journal, s.grid, s.name, nameChanged);
    EXPECT_TRUE(journalAtClean(journal));
    journalUndo(journal, s.grid, s.name, nameChanged);
    EXPECT_FALSE(journalAtClean(journal));
    // A new change from state 0 drops states 1 and 2: nothing is clean now.
    change(3);
    EXPECT_EQ(journal.clean, NoJournalState);
    journalUndo(journal, s.grid, s.name, nameChanged);
    EXPECT_FALSE(journalAtClean(journal));
}

// Over the byte limit the oldest steps go first; the newest always stay
// whole, and undo stops at the oldest state still held.
TEST(UndoJournal, FullHistoryDropsTheOldestSteps) {
    UndoJournal journal;
    journal.byteLimit = 5000; // room for some 50 small steps
    State s;
    std::vector<State> states{s};
    for (int i = 1; i <= 200; ++i) {
        State before = s;
        for (int n = 0; n < 10; ++n) s.grid.cells[(i * 37 + n * 101) % LevelCells] ^= 0x1111;
        ASSERT_TRUE(journalRecord(journal, before.grid, before.name, s.grid, s.name));
        states.push_back(s);
        EXPECT_LE(journal.bytes, journal.byteLimit);
        if (i == 1) journalMarkClean(journal);
    }
    const std::size_t kept = journal.steps.size();
    ASSERT_LT(kept, 200u);
    ASSERT_GT(kept, 10u);
    EXPECT_EQ(journal.clean, NoJournalState) << "the clean state went with the oldest steps";

    bool nameChanged = false;
    std::size_t undone = 0;
    while (journalUndo(journal, s.grid, s.name, nameChanged)) ++undone;
    EXPECT_EQ(undone, kept);
    EXPECT_TRUE(s == states[states.size() - 1 - kept]);

    // A step bigger than the whole limit is still kept, alone.
    State before = s;
    for (CellCode& c : s.grid.cells) c ^= 0xFFFF;
    ASSERT_TRUE(journalRecord(journal, before.grid, before.name, s.grid, s.name));
    EXPECT_EQ(journal.steps.size(), 1u);
    ASSERT_TRUE(journalUndo(journal, s.grid, s.name, nameChanged));
    EXPECT_TRUE(s == before);
}

// The default limit keeps 1000 steps of the heaviest kind: every cell changed.
TEST(UndoJournal, DefaultLimitHoldsAThousandWholeGridSteps) {
    UndoJournal journal;
    State s;
    for (int i = 1; i <= 1000; ++i) {
        State before = s;
        for (CellCode& c : s.grid.cells) c = static_cast<CellCode>(c + 1);
        journalRecord(journal, before.grid, before.name, s.grid, s.name);
    }
    EXPECT_EQ(journal.steps.size(), 1000u);
    EXPECT_LE(journal.bytes, DefaultJournalBytes);
}

} // namespace
