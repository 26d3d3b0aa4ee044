// The editor driven through its main loop the way a user drives it: keys,
// clicks and drags on the map, one pass at a time on the headless backend.
// For the tests of undo, the unsaved mark and the recovery copies.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor/main_loop.h"
#include "editor/tests/editor_fixture.h"
#include "level/level_grid.h"

// A screen's level as the user sees it: its grid and its file name.
struct LevelState {
    LevelGrid grid;
    std::string name;
    bool operator==(const LevelState& other) const;
};
LevelState levelState(int screen);

// A level of background, solids and objects of every class, the same for
// the same seed: every level operation finds something to change in it.
void fillTestLevel(LevelGrid& grid, unsigned seed);

// The grid as the bytes of a raw level file.
std::vector<unsigned char> levelBytes(const LevelGrid& grid);

class EditScript {
  public:
    MainLoopState loop = initialLoopState();

    // Runs passes until every queued key and pointer state is used, then one
    // more with the pointer resting on the top bar, no button held.
    void run();
    // Types the keys (readKey codes) and runs.
    void keys(std::initializer_list<int> codes);
    void type(const char* text);
    // A press and a release on the map cell (normal view, scroll (0, 0)).
    void click(int col, int row, int buttons = 1);
    // The same with Shift held: a picture step.
    void shiftClick(int col, int row, int buttons = 1);
    // A press on the first cell, moves over the others, the release on the last.
    void drag(const std::vector<std::pair<int, int>>& cells, int buttons = 1);

    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z as the keyboard gives them.
    void undo();
    void redo();
    void redoShiftZ();
};

// The editor started on a test level named "KORMATH1.KZ1", a second level
// in the file "OTHER.KZ1" to open, AutoFilename off (names are typed whole),
// and a script to drive it.
class ScriptedEditorTest : public EditorTest {
  protected:
    void SetUp() override;
    EditScript script;
};
