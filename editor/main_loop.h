// The editor's main loop: keys, the mouse on the map and the menu bar, and
// the menus' results handed to the parts that do the work.
#pragma once

#include <cstdint>

// What a press on the map means right now.
enum class EditMode : std::int16_t {
    Idle = 0,
    Capture = 1,       // secondary button held: dragging a selection
    Stamp = 2,         // primary button held: stamping on every pass
    FloodStart = 3,    // waiting for the click on the flood's start cell
    ReplaceSearch = 4, // waiting for the click on the code to search
    ReplaceWith = 5,   // waiting for the click on the replacing code
    PasteSearch = 6,   // waiting for the click on the code to paste over
};

// The effects of one pass's mouse handling on the map, in the order in which
// they happen. They are decided apart from being done, so the whole table of
// modes and buttons can be checked without drawing anything.
enum class MapEffect : std::uint8_t {
    FloodPaste,     // floodPaste at the cell
    ReplaceCode,    // replaceCode(search code, code of the cell)
    PickSearchCode, // search code := code of the cell; prompt for the replacement
    PasteOverCode,  // search code := code of the cell; pasteOverCode
    StepForward,    // cycleTile(cell, +1), then redraw the cell under the pointer
    StepBack,       // cycleTile(cell, -1), likewise
    WaitRelease,    // waitMouseRelease: afterwards no button is held
    Confine,        // pointer range to the map area
    Release,        // pointer range takes in the menu bar again
    StampPattern,   // stampPattern at the cell and draw the stamped cells
    AnchorCapture,  // anchor and end of the selection := the cell
    MoveCaptureEnd, // end of the selection := the cell
    DrawRubberBand, // blink the selection frame once
    CapturePattern, // capturePattern(anchor, end)
    RedrawMap,      // whole map after a whole-level operation
};

struct MapDecision {
    EditMode mode; // the mode after the pass
    std::uint8_t count;
    MapEffect effects[8];
};

// What a pass does with the pointer in the map area, for the mode at the
// start of the pass, the buttons read, the two button roles and the Shift
// keys. Every effect that waits for the release leaves no button held for the
// tests that follow it in the same pass.
MapDecision decideMapPress(EditMode mode, std::uint16_t buttons, std::uint16_t primaryButton,
                           std::uint16_t secondaryButton, bool shift);

// The loop's own variables, kept in one record so that a test or a
// benchmark can run single passes.
struct MainLoopState {
    bool quit;
    EditMode mode;
    int pendingMenu; // 0 none, 1 File, 2 Edit, 3 View, 4 Special
    int redrawKind;  // RedrawKind asked for by this pass
    std::uint16_t searchCode;
    std::int16_t anchorCol, anchorRow; // level cell where the selection began
    std::int16_t endCol, endRow;       // level cell under the pointer now
};

// The state at the loop's start: Idle, nothing pending.
MainLoopState initialLoopState();

// One pass: a key, the mouse on the map and on the menu bar, the menu asked
// for, the redraw, the status fields. Also answers the window's close button
// through the Quit menu.
void mainLoopPass(MainLoopState& state);

// Runs passes until the user quits (Alt+X, File -> Exit -> Yes, or the
// window's close button answered the same way).
void mainLoop();

// Moves the view by dx columns and dy rows, kept inside the level; does not
// move while zoomed out. Returns 1 when the position changed, else 0.
int scrollBy(int dx, int dy);

// Steps the picture of level cell (x, y) by +1 or -1 through pictures
// 0..473 and writes the canonical code of the new picture.
void cycleTile(int x, int y, int step);

// Shows the code of the cell under the pointer on the message line for one
// second; does nothing with the pointer on the top bar.
void showCellCode();
