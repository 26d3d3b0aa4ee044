// Undo, redo, the unsaved mark in the window title and Ctrl+S, driven through
// the main loop on the headless backend.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/map_view.h"
#include "editor/tests/edit_script.h"
#include "editor/tests/editor_fixture.h"
#include "editor/window_title.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

constexpr int Primary = 1, Secondary = 2;
constexpr int Esc = 27, CtrlS = 19;

using Screen = std::vector<std::uint8_t>;
Screen screenNow() {
    return Screen(&framebuffer[0][0], &framebuffer[0][0] + ScreenWidth * ScreenHeight);
}

std::vector<ToneRecord> tonesSince(std::size_t from) {
    const auto& all = headlessTones();
    return std::vector<ToneRecord>(all.begin() + static_cast<long>(from), all.end());
}
bool isErrorBeep(const std::vector<ToneRecord>& tones) {
    return tones.size() == 3 && tones[0].frequencyHz == 200 && tones[1].frequencyHz == 100 &&
           tones[2].frequencyHz == 50;
}

// A user action for a table of cases: keys typed, then what the mouse does.
struct ScriptCase {
    const char* what;
    const char* typed;
    void (*act)(EditScript&) = nullptr;
    void run(EditScript& script) const {
        script.type(typed);
        if (act) act(script);
    }
};

class UndoTest : public ScriptedEditorTest {
  protected:
    void SetUp() override {
        ScriptedEditorTest::SetUp();
        // A pattern of codes the test level does not hold, so every stamp,
        // paste and flood shows.
        const CellCode pattern[] = {0x2FE0, 0x2FC0, 0x2FA0, 0x2F80};
        for (int i = 0; i < 4; ++i) setPatternCell(i % 2, i / 2, pattern[i]);
        patternSize = {2, 2};
        redrawView(RedrawAll);
        script.run();
    }
    std::string title() { return headlessWindowTitle(); }
};

// Each user action is one step: undo gives back the level byte for byte,
// Ctrl+Y and Ctrl+Shift+Z give the changed one again, the other screen's
// history stays empty.
TEST_F(UndoTest, EachActionIsOneStepThatUndoesAndRedoesExactly) {
    const ScriptCase cases[] = {
        {"stamp drag", "",
         [](EditScript& s) {
             s.drag({{3, 3}, {4, 3}, {5, 4}, {9, 9}});
         }},
        {"picture step forward", "", [](EditScript& s) { s.shiftClick(5, 5, Primary); }},
        {"picture step back", "", [](EditScript& s) { s.shiftClick(5, 5, Secondary); }},
        {"search and replace", "er",
         [](EditScript& s) {
             s.click(0, 0);
             s.click(1, 0);
         }},
        {"search and paste", "ep", [](EditScript& s) { s.click(0, 0); }},
        {"flood paste", "ef", [](EditScript& s) { s.click(2, 0); }},
        {"mirror", "sm"},
        {"maze", "sg"},
        {"change", "sce0"},
        {"scramble", "sse0"},
        {"thin", "ste0"},
        {"thicken", "she0"},
        {"new", "fn"},
        {"open", "foOTHER.KZ1\r"},
        {"open of a missing name", "foNONE.KZ1\r"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        fillTestLevel(*workLevel, 7);
        setCell(0, 0, 0x1800);
        setCell(1, 0, 0x3032);
        std::strcpy(levelName[0], "KORMATH1.KZ1");
        resetEditHistory();
        const LevelState before = levelState(0);
        c.run(script);
        const LevelState after = levelState(0);
        ASSERT_FALSE(after == before);
        EXPECT_EQ(editStepCount(0), 1u);
        EXPECT_EQ(editStepCount(1), 0u);

        script.undo();
        EXPECT_TRUE(levelState(0) == before);
        script.redo();
        EXPECT_TRUE(levelState(0) == after);
        script.undo();
        script.redoShiftZ();
        EXPECT_TRUE(levelState(0) == after);
    }
}

TEST_F(UndoTest, ActionsThatChangeNothingMakeNoStep) {
    const ScriptCase cases[] = {
        {"dismissed class dialog", "sc\x1b"},
        {"dismissed share dialog", "ste\x1b"},
        {"replace with the same code", "er",
         [](EditScript& s) {
             s.click(0, 0);
             s.click(0, 0);
         }},
        {"open cancelled", "fo\x1b"},
        {"save", "\x13"}, // Ctrl+S
        {"capture", "",
         [](EditScript& s) {
             s.drag({{3, 3}, {6, 6}}, Secondary);
         }},
        {"stamp of what is there", "",
         [](EditScript& s) {
             s.drag({{0, 0}});
         }},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        fillTestLevel(*workLevel, 7);
        // The pattern is what the level holds at (0, 0).
        patternSize = {1, 1};
        setPatternCell(0, 0, getCell(0, 0));
        resetEditHistory();
        const LevelState before = levelState(0);
        c.run(script);
        EXPECT_TRUE(levelState(0) == before);
        EXPECT_EQ(editStepCount(0), 0u);
    }
}

// Nothing to undo or redo: the error beep and nothing else; silent with
// Silent.
TEST_F(UndoTest, NothingToUndoOrRedoOnlyBeeps) {
    for (bool silent : {false, true}) {
        settings.Silent = silent;
        for (int key : {26, 25}) {
            const Screen screen = screenNow();
            const std::size_t tones = headlessTones().size();
            script.keys({key});
            EXPECT_TRUE(screenNow() == screen) << "key " << key;
            if (silent)
                EXPECT_TRUE(tonesSince(tones).empty());
            else
                EXPECT_TRUE(isErrorBeep(tonesSince(tones))) << "key " << key;
        }
    }
}

// During a drag, a pending pick or with a button held, Ctrl+Z does nothing,
// not even beep.
TEST_F(UndoTest, UndoWaitsWhileSomethingIsUnderWay) {
    script.shiftClick(5, 5);
    const LevelState stepped = levelState(0);
    // Ctrl+Z in a pass of its own, with the pointer as given: no change, no sound.
    auto ignoredUndo = [this](int x, int y, int buttons) {
        const LevelState before = levelState(0);
        const std::size_t tones = headlessTones().size();
        headlessPushKey(26);
        headlessQueueMouse(x, y, buttons);
        mainLoopPass(script.loop);
        EXPECT_TRUE(levelState(0) == before);
        EXPECT_TRUE(tonesSince(tones).empty());
    };

    // A drag: the key comes while the button is still held.
    const int x = 16 * 10 + 8, y = 16 + 10 * 16 + 8;
    headlessQueueMouse(x, y, Primary);
    mainLoopPass(script.loop);
    ignoredUndo(x, y, Primary);
    headlessQueueMouse(x, y, 0);
    script.run();

    // A pick pending.
    script.keys({'e', 'f'});
    ignoredUndo(600, 5, 0);
    EXPECT_EQ(script.loop.mode, EditMode::FloodStart);
    script.keys({Esc});

    // A button held on the top bar.
    headlessQueueMouse(600, 5, Primary);
    mainLoopPass(script.loop);
    ignoredUndo(600, 5, Primary);
    script.run();

    // Idle again: the drag, then the step.
    script.undo();
    EXPECT_TRUE(levelState(0) == stepped);
}

// Each screen has its own history, kept across swaps.
TEST_F(UndoTest, EachScreenHasItsOwnHistory) {
    const LevelState work = levelState(0), library = levelState(1);
    script.shiftClick(1, 1);
    const LevelState workEdited = levelState(0);
    script.keys({'\t'});
    script.shiftClick(2, 2);
    script.shiftClick(3, 3);
    script.undo();
    script.undo();
    EXPECT_TRUE(levelState(1) == library);
    const std::size_t tones = headlessTones().size();
    script.undo(); // nothing left here, though the work screen has a step
    EXPECT_TRUE(isErrorBeep(tonesSince(tones)));
    EXPECT_TRUE(levelState(0) == workEdited);
    script.keys({'\t'});
    script.undo();
    EXPECT_TRUE(levelState(0) == work);
    script.keys({'\t'});
    script.redo();
    script.redo();
    EXPECT_EQ(editStepCount(1), 2u);
    EXPECT_TRUE(levelState(0) == work);
}

// At least 1000 steps are kept; over the limit the oldest go first.
TEST_F(UndoTest, HistoryKeepsAThousandStepsAndDropsTheOldestBeyondItsLimit) {
    std::vector<LevelState> states{levelState(0)};
    for (int i = 0; i < 1001; ++i) {
        script.shiftClick(i % 40, (i / 40) % 29);
        states.push_back(levelState(0));
    }
    for (int i = 0; i < 1001; ++i) script.undo();
    EXPECT_TRUE(levelState(0) == states.front());
    const std::size_t tones = headlessTones().size();
    script.undo();
    EXPECT_TRUE(isErrorBeep(tonesSince(tones)));

    setEditHistoryLimit(4000); // some 50 picture steps
    for (int i = 0; i < 200; ++i) script.shiftClick(i % 40, 3);
    const LevelState last = levelState(0);
    std::size_t kept = editStepCount(0);
    ASSERT_LT(kept, 200u);
    for (std::size_t i = 0; i < kept; ++i) script.undo();
    script.undo(); // one more: only a beep
    for (std::size_t i = 0; i < kept; ++i) script.redo();
    EXPECT_TRUE(levelState(0) == last);
}

TEST(WindowTitle, NamesTheLevelAndMarksUnsavedChanges) {
    EXPECT_EQ(windowTitle("KORMATH1.KZ1", false), "KORMATH1.KZ1 - Orvandel 2.0");
    EXPECT_EQ(windowTitle("KORMATH1.KZ1", true), "*KORMATH1.KZ1 - Orvandel 2.0");
    EXPECT_EQ(windowTitle("", false), "Orvandel 2.0");
    EXPECT_EQ(windowTitle("", true), "*Orvandel 2.0");
}

// The mark shows exactly when the level is not in its clean state: a save,
// File -> New and File -> Open set that state; undo and redo move to and
// from it; a failed save leaves the mark as it was.
TEST_F(UndoTest, TitleMarkFollowsSavesUndoAndRedo) {
    const std::string clean = "KORMATH1.KZ1 - Orvandel 2.0", marked = "*" + clean;
    EXPECT_EQ(title(), clean);
    script.shiftClick(4, 4);
    EXPECT_EQ(title(), marked);
    script.keys({CtrlS});
    EXPECT_EQ(title(), clean);
    EXPECT_TRUE(readFile("KORMATH1.KZ1") == levelBytes(*workLevel));

    script.shiftClick(5, 5);
    EXPECT_EQ(title(), marked);
    script.undo();
    EXPECT_EQ(title(), clean);
    script.undo();
    EXPECT_EQ(title(), marked);
    script.redo();
    EXPECT_EQ(title(), clean);
    script.redo();
    EXPECT_EQ(title(), marked);

    // A failed save, dismissed with a key: marked before, marked after.
    std::strcpy(settings.LevelPath, "nowhere\\");
    script.keys({CtrlS, ' '});
    EXPECT_EQ(title(), marked);
    settings.LevelPath[0] = '\0';

    script.keys({'f', 'n'});
    EXPECT_EQ(title(), clean);
    script.undo();
    EXPECT_EQ(title(), marked);
    script.type("foOTHER.KZ1\r");
    EXPECT_EQ(title(), "OTHER.KZ1 - Orvandel 2.0");
    script.undo();
    EXPECT_EQ(title(), marked);

    // The library screen has a name and a mark of its own.
    script.keys({'\t'});
    EXPECT_EQ(title(), "LIBRARY.OV - Orvandel 2.0");
    script.shiftClick(1, 1);
    EXPECT_EQ(title(), "*LIBRARY.OV - Orvandel 2.0");
}

// Ctrl+S is File -> Save: the same file, and the same sounds and message
// wait when the save fails.
TEST_F(UndoTest, CtrlSSavesAsFileSaveDoes) {
    std::vector<std::vector<ToneRecord>> failures;
    for (bool ctrlS : {false, true}) {
        script.shiftClick(ctrlS ? 6 : 7, 6);
        std::strcpy(settings.LevelPath, "nowhere\\");
        std::size_t tones = headlessTones().size();
        if (ctrlS)
            script.keys({CtrlS, ' '});
        else
            script.keys({'f', 's', ' '});
        failures.push_back(tonesSince(tones));
        EXPECT_FALSE(fileExists("KORMATH1.KZ1"));

        settings.LevelPath[0] = '\0';
        tones = headlessTones().size();
        if (ctrlS)
            script.keys({CtrlS});
        else
            script.keys({'f', 's'});
        EXPECT_TRUE(tonesSince(tones).empty());
        EXPECT_TRUE(readFile("KORMATH1.KZ1") == levelBytes(*workLevel));
        ::unlink("KORMATH1.KZ1");
    }
    EXPECT_TRUE(isErrorBeep(failures[0]));
    EXPECT_TRUE(isErrorBeep(failures[1]));
}

// Undoing File -> Open puts the old name back with the old level, so Ctrl+S
// then writes the old level under its own name, never over the opened file.
TEST_F(UndoTest, UndoneOpenPutsTheNameBack) {
    const Bytes opened = readFile("OTHER.KZ1");
    const LevelState before = levelState(0);
    script.type("foOTHER.KZ1\r");
    script.undo();
    EXPECT_TRUE(levelState(0) == before);
    // The name field shows the old name again.
    const Screen screen = screenNow();
    drawFileNameField("KORMATH1.KZ1");
    EXPECT_TRUE(screenNow() == screen);

    script.keys({CtrlS});
    EXPECT_TRUE(readFile("OTHER.KZ1") == opened);
    EXPECT_TRUE(readFile("KORMATH1.KZ1") == levelBytes(before.grid));

    script.redo();
    EXPECT_STREQ(levelName[0], "OTHER.KZ1");
    const Screen redone = screenNow();
    drawFileNameField("OTHER.KZ1");
    EXPECT_TRUE(screenNow() == redone);
}

} // namespace
