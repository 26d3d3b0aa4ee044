// Undo and redo against the plainest model there is: for each screen a list
// of whole level states and the index of the present one. Long random runs
// of every kind of change on both screens, with swaps, saves, undo and redo
// in between, driven through the main loop; after every action both screens
// must equal their model, and the title's mark must say whether the present
// state is the one last saved or loaded.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/tests/edit_script.h"
#include "editor/tests/editor_fixture.h"
#include "editor/window_title.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/headless.h"

namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

struct ScreenModel {
    std::vector<LevelState> states;
    std::size_t at = 0;
    std::size_t clean = 0;
};

class UndoModelTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        headlessSetIdleLimit(20000);
        settings.AutoFilename = 0;
        LevelGrid grid;
        fillTestLevel(grid, 21);
        writeFile("A.KZ1", levelBytes(grid));
        fillTestLevel(grid, 22);
        writeFile("B.KZ1", levelBytes(grid));
    }

    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    int col() { return pick(40); }
    int row() { return pick(29); }
    int classKey() { return "tbfe"[pick(4)]; }
    int shareKey() { return '0' + pick(10); }

    enum class Kind { Edit, Save, Load };

    // One random action that may change the level (or may not).
    Kind randomChange() {
        switch (pick(17)) {
        case 0:
        case 1:
        case 2: {
            std::vector<std::pair<int, int>> cells;
            for (int n = 1 + pick(5); n > 0; --n) cells.push_back({col(), row()});
            script.drag(cells);
            break;
        }
        case 3:
            script.drag({{col(), row()}, {col(), row()}}, 2); // a new pattern
            break;
        case 4:
            script.shiftClick(col(), row(), 1 + pick(2));
            break;
        case 5:
            script.keys({'e', 'r'});
            script.click(col(), row());
            script.click(col(), row());
            break;
        case 6:
            script.keys({'e', 'p'});
            script.click(col(), row());
            break;
        case 7:
            script.keys({'e', 'f'});
            script.click(col(), row());
            break;
        case 8:
            script.keys({'s', 'm'});
            break;
        case 9:
            if (pick(4) == 0) script.keys({'s', 'g'}); // a maze now and then
            break;
        case 10:
        case 11:
            // Change, scramble, thin or thicken; now and then dismissed.
            script.keys({'s', "csth"[pick(4)], classKey(), pick(8) ? shareKey() : 27});
            break;
        case 12:
            script.keys({'f', 'n'});
            return Kind::Load;
        case 13:
            script.type(pick(3) == 0 ? "foMISSING.KZ1\r" : pick(2) ? "foA.KZ1\r" : "foB.KZ1\r");
            return Kind::Load;
        case 14:
            if (pick(2))
                script.keys({19}); // Ctrl+S
            else
                script.keys({'f', 's'});
            return Kind::Save;
        default:
            script.keys({'\t'});
            break;
        }
        return Kind::Edit;
    }

    // After an action: a screen whose level differs from its model's present
    // state took one step. A save or a load makes the present state clean.
    void recordChanges(Kind kind) {
        for (int s = 0; s < 2; ++s) {
            ScreenModel& m = model[s];
            const LevelState now = levelState(s);
            if (!(now == m.states[m.at])) {
                m.states.resize(m.at + 1);
                m.states.push_back(now);
                ++m.at;
                if (m.clean != None && m.clean >= m.at) m.clean = None;
            }
            if (s == currentScreen && kind != Kind::Edit) m.clean = m.at;
        }
    }

    // All the way back gives each screen's first state, all the way forward
    // its last.
    void undoAndRedoAllTheWay() {
        for (int s = 0; s < 2; ++s) {
            if (currentScreen != s) script.keys({'\t'});
            ScreenModel& m = model[s];
            for (; m.at > 0; --m.at) script.undo();
            EXPECT_TRUE(levelState(s) == m.states.front()) << "screen " << s;
            for (; m.at + 1 < m.states.size(); ++m.at) script.redo();
            EXPECT_TRUE(levelState(s) == m.states.back()) << "screen " << s;
            ASSERT_TRUE(matchesModel());
        }
    }

    ::testing::AssertionResult matchesModel() {
        for (int s = 0; s < 2; ++s)
            if (!(levelState(s) == model[s].states[model[s].at]))
                return ::testing::AssertionFailure() << "screen " << s << " differs from its model";
        const ScreenModel& m = model[currentScreen];
        const std::string want = windowTitle(levelName[currentScreen], m.clean != m.at);
        if (headlessWindowTitle() != want)
            return ::testing::AssertionFailure()
                   << "title \"" << headlessWindowTitle() << "\", want \"" << want << "\"";
        return ::testing::AssertionSuccess();
    }

    std::mt19937 rng;
    EditScript script;
    ScreenModel model[2];
};

TEST_F(UndoModelTest, RandomRunsAgreeWithListsOfWholeStates) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rng.seed(seed);
        fillTestLevel(*workLevel, seed);
        fillTestLevel(*libraryLevel, seed + 100);
        std::strcpy(levelName[0], "A.KZ1");
        resetEditHistory();
        if (currentScreen != 0) script.keys({'\t'});
        script.run();
        for (int s = 0; s < 2; ++s) model[s] = {{levelState(s)}, 0, 0};

        // A long run of changes only, then undo and redo all the way; then
        // changes, undo and redo at random.
        for (int op = 0; op < 900; ++op) {
            const int roll = op < 300 ? 9 : pick(10);
            ScreenModel& m = model[currentScreen];
            if (roll < 3) {
                script.undo();
                if (m.at > 0) --m.at;
            } else if (roll < 5) {
                if (pick(2))
                    script.redo();
                else
                    script.redoShiftZ();
                if (m.at + 1 < m.states.size()) ++m.at;
            } else {
                recordChanges(randomChange());
            }
            ASSERT_TRUE(matchesModel()) << "after operation " << op;
            if (op == 299) undoAndRedoAllTheWay();
        }
        undoAndRedoAllTheWay();
    }
}

} // namespace
