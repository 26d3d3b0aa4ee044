#include "editor/main_loop.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

#include "editor/edit_history.h"
#include "editor/file_commands.h"
#include "editor/map_view.h"
#include "editor/menus.h"
#include "editor/message_line.h"
#include "editor/patterns.h"
#include "editor/recovery.h"
#include "editor/sounds.h"
#include "editor/viewport.h"
#include "editor/window_title.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "ops/flood_paste.h"
#include "ops/grid_search.h"
#include "ops/maze.h"
#include "ops/mirror_level.h"
#include "ops/object_ops.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "print/map_print.h"

namespace {

// Key codes as readKey gives them.
enum Key : int {
    KeyTab = 9,
    KeyEsc = 27,
    KeyQuestion = '?',
    KeyHome = -71,
    KeyUp = -72,
    KeyPgUp = -73,
    KeyLeft = -75,
    KeyRight = -77,
    KeyEnd = -79,
    KeyDown = -80,
    KeyPgDn = -81,
    KeyShiftTab = -15,
    KeyAltX = -45,
    // Beyond the DOS key table, which leaves these free.
    KeyCtrlS = 19,
    KeyCtrlY = 25,
    KeyCtrlZ = 26,
};

enum Menu : int { NoMenu = 0, FileMenu = 1, EditMenu = 2, ViewMenu = 3, SpecialMenu = 4 };

// While a selection is dragged the loop comes round this often even when
// the pointer stands still, so the frame keeps blinking.
constexpr int SelectionBlinkMs = 40;

// Presses made while the editor worked without looking at the user (a file,
// the printer, a level operation) were aimed at a picture that was not up to
// date; they are dropped, as the mouse driver of old never saw them. Keys
// typed meanwhile stay in the buffer.
void afterBusyWork() {
    dropPointerReports();
}

// While a mode is pending the pointer stays in the map, so a stray click on
// the menu bar cannot end a drag or a pick; the menu keys still work.
void confineToMap() {
    setMouseRange(0, MapTop, ScreenWidth - 1, viewport.mapBottom);
}
void releaseRange() {
    setMouseRange(0, 0, ScreenWidth - 1, viewport.mapBottom);
}

void setScroll(int col, int row) {
    viewport.scrollCol = static_cast<std::int16_t>(col);
    viewport.scrollRow = static_cast<std::int16_t>(row);
}

// An arrow key moves half a view, one step at a time, so it stops at the edge.
int scrollSteps(int dx, int dy, int count) {
    int moved = 0;
    for (int i = 0; i < count; ++i) moved |= scrollBy(dx, dy);
    return moved;
}

// Ctrl+Z and Ctrl+Y act only when nothing is under way: no drag, no pick,
// no button held.
void stepHistory(MainLoopState& s, bool forward) {
    if (s.mode != EditMode::Idle || mouseState.buttons != 0) return;
    const HistoryStep step = forward ? redoEdit() : undoEdit();
    if (step == HistoryStep::Nothing) {
        errorBeep();
        return;
    }
    if (step == HistoryStep::GridAndName) drawFileNameField(levelName[currentScreen]);
    s.redrawKind = RedrawMap;
}

void handleKey(MainLoopState& s, int key) {
    switch (key) {
    case KeyTab:
        if (s.mode == EditMode::Idle) {
            swapScreens();
            s.redrawKind = RedrawAll;
        }
        break;
    case KeyEsc:
        clearMessage();
        releaseRange();
        s.mode = EditMode::Idle;
        break;
    case KeyQuestion:
        showCellCode();
        break;
    case 'F':
    case 'f':
        s.pendingMenu = FileMenu;
        break;
    case 'E':
    case 'e':
        s.pendingMenu = EditMenu;
        break;
    case 'V':
    case 'v':
        s.pendingMenu = ViewMenu;
        break;
    case 'S':
    case 's':
        s.pendingMenu = SpecialMenu;
        break;
    case KeyHome:
        setScroll(0, 0);
        s.redrawKind = RedrawMap;
        break;
    case KeyPgUp:
        setScroll(LevelCols - viewport.visibleCols, 0);
        s.redrawKind = RedrawMap;
        break;
    case KeyEnd:
        setScroll(0, LevelRows - viewport.visibleRows);
        s.redrawKind = RedrawMap;
        break;
    case KeyPgDn:
        setScroll(LevelCols - viewport.visibleCols, LevelRows - viewport.visibleRows);
        s.redrawKind = RedrawMap;
        break;
    case KeyUp:
        if (scrollSteps(0, -1, viewport.visibleRows / 2)) s.redrawKind = RedrawMap;
        break;
    case KeyDown:
        if (scrollSteps(0, +1, viewport.visibleRows / 2)) s.redrawKind = RedrawMap;
        break;
    case KeyLeft:
        if (scrollSteps(-1, 0, viewport.visibleCols / 2)) s.redrawKind = RedrawMap;
        break;
    case KeyRight:
        if (scrollSteps(+1, 0, viewport.visibleCols / 2)) s.redrawKind = RedrawMap;
        break;
    case KeyShiftTab:
        toggleZoom();
        s.redrawKind = RedrawMap;
        break;
    case KeyAltX:
        s.quit = true;
        break;
    case KeyCtrlZ: // Ctrl+Shift+Z redoes, as Ctrl+Y does
        stepHistory(s, (lastKeyModifiers() & KeyModShift) != 0);
        break;
    case KeyCtrlY:
        stepHistory(s, true);
        break;
    case KeyCtrlS:
        saveCommand();
        break;
    default:
        break;
    }
}

void startPick(MainLoopState& s, EditMode mode, const char* prompt) {
    s.mode = mode;
    confineToMap();
    showMessage(prompt);
    clickSound();
}

void runFileMenu(MainLoopState& s) {
    switch (fileMenu()) {
    case 1:
        newCommand();
        s.redrawKind = RedrawMap;
        break;
    case 2:
        if (openCommand()) s.redrawKind = RedrawMap;
        afterBusyWork();
        break;
    case 3:
        saveCommand();
        afterBusyWork();
        break;
    case 4:
        saveAsCommand();
        afterBusyWork();
        break;
    case 5:
        printMap(levelName[currentScreen]);
        afterBusyWork();
        break;
    case 6:
        if (quitMenu() == 1) s.quit = true;
        break;
    default:
        break;
    }
}

void runEditMenu(MainLoopState& s) {
    switch (editMenu()) {
    case 1:
        startPick(s, EditMode::ReplaceSearch, "Select SEARCH object");
        break;
    case 2:
        startPick(s, EditMode::PasteSearch, "Select SEARCH object");
        break;
    case 3:
        startPick(s, EditMode::FloodStart, "Select Start Position");
        break;
    default:
        break;
    }
}

void runViewMenu(MainLoopState& s) {
    switch (viewMenu()) {
    case 1:
        swapScreens();
        s.redrawKind = RedrawAll;
        break;
    case 2:
        settings.EditGrid = static_cast<std::int16_t>(1 - settings.EditGrid);
        s.redrawKind = RedrawMap;
        break;
    case 3:
        toggleZoom();
        s.redrawKind = RedrawMap;
        break;
    default:
        break;
    }
}

void runSpecialMenu(MainLoopState& s) {
    const int choice = specialMenu();
    if (choice == 0) return;
    // Each operation may be abandoned in its own dialogs; the map is redrawn
    // all the same, and an abandoned one makes no step.
    beginEdit();
    switch (choice) {
    case 1:
        mirrorLevel();
        break;
    case 2:
        generateMaze(1);
        break;
    case 3:
        changeObjects();
        break;
    case 4:
        scrambleObjects();
        break;
    case 5:
        thinObjects();
        break;
    case 6:
        thickenObjects();
        break;
    default:
        break;
    }
    endEdit();
    afterBusyWork();
    s.redrawKind = RedrawMap;
}

void runPendingMenu(MainLoopState& s) {
    int menu = s.pendingMenu;
    s.pendingMenu = NoMenu;
    switch (menu) {
    case FileMenu:
        runFileMenu(s);
        break;
    case EditMenu:
        runEditMenu(s);
        break;
    case ViewMenu:
        runViewMenu(s);
        break;
    case SpecialMenu:
        runSpecialMenu(s);
        break;
    default:
        break;
    }
}

// The stamped screen cells: from the cell under the pointer one pattern size
// on, cut at the view's last cell.
void drawStampedCells() {
    int lastCol = mouseState.cellCol + patternSize.width;
    int lastRow = mouseState.cellRow + patternSize.height;
    if (lastCol > viewport.visibleCols - 1) lastCol = viewport.visibleCols - 1;
    if (lastRow > viewport.visibleRows - 1) lastRow = viewport.visibleRows - 1;
    mouseHide();
    drawMapRect(mouseState.cellCol, mouseState.cellRow, lastCol, lastRow);
    mouseShow();
}

void handleMapPress(MainLoopState& s, bool shift) {
    int col = 0, row = 0;
    if (mouseState.buttons != 0) {
        mouseState.cellCol = static_cast<std::int16_t>(mouseState.mouseX / viewport.cellSize);
        mouseState.cellRow =
            static_cast<std::int16_t>((mouseState.mouseY - MapTop) / viewport.cellSize);
        col = viewport.scrollCol + mouseState.cellCol;
        row = viewport.scrollRow + mouseState.cellRow;
    }
    MapDecision d = decideMapPress(s.mode, mouseState.buttons,
                                   static_cast<std::uint16_t>(settings.PrimaryButton),
                                   static_cast<std::uint16_t>(settings.SecondaryButton), shift);
    for (int i = 0; i < d.count; ++i) {
        switch (d.effects[i]) {
        case MapEffect::FloodPaste:
            clearMessage();
            clickSound();
            beginEdit();
            floodPaste(col, row);
            endEdit();
            afterBusyWork();
            break;
        case MapEffect::ReplaceCode: {
            CellCode with = getCell(col, row);
            clearMessage();
            clickSound();
            beginEdit();
            replaceCode(s.searchCode, with);
            endEdit();
            afterBusyWork();
            break;
        }
        case MapEffect::PickSearchCode:
            s.searchCode = getCell(col, row);
            clearMessage();
            showMessage("Select REPLACE object");
            clickSound();
            break;
        case MapEffect::PasteOverCode:
            s.searchCode = getCell(col, row);
            clearMessage();
            clickSound();
            beginEdit();
            pasteOverCode(s.searchCode);
            endEdit();
            afterBusyWork();
            break;
        case MapEffect::StepForward:
        case MapEffect::StepBack:
            beginEdit();
            cycleTile(col, row, d.effects[i] == MapEffect::StepForward ? +1 : -1);
            endEdit();
            s.redrawKind = RedrawPointerCell;
            break;
        case MapEffect::WaitRelease:
            waitMouseRelease();
            break;
        case MapEffect::Confine:
            confineToMap();
            break;
        case MapEffect::Release:
            releaseRange();
            break;
        case MapEffect::StampPattern:
            continueDrag(); // the whole drag is one step
            stampPattern(col, row);
            drawStampedCells();
            break;
        case MapEffect::AnchorCapture:
            s.anchorCol = s.endCol = static_cast<std::int16_t>(col);
            s.anchorRow = s.endRow = static_cast<std::int16_t>(row);
            break;
        case MapEffect::MoveCaptureEnd:
            s.endCol = static_cast<std::int16_t>(col);
            s.endRow = static_cast<std::int16_t>(row);
            break;
        case MapEffect::DrawRubberBand:
            drawRubberBand(s.anchorCol, s.anchorRow, s.endCol, s.endRow);
            break;
        case MapEffect::CapturePattern:
            capturePattern(s.anchorCol, s.anchorRow, s.endCol, s.endRow);
            break;
        case MapEffect::RedrawMap:
            s.redrawKind = RedrawMap;
            break;
        }
    }
    s.mode = d.mode;
}

// The menu titles' boxes on the top bar.
struct MenuBox {
    int left, right;
    int menu;
};
constexpr MenuBox MenuBoxes[] = {
    {8, 42, FileMenu}, {53, 87, EditMenu}, {98, 132, ViewMenu}, {143, 203, SpecialMenu}};

// Of two redraw kinds, the one that covers the other: the whole screen, the
// map, the cell under the pointer, nothing.
int widerRedraw(int a, int b) {
    auto width = [](int kind) {
        return kind == RedrawAll ? 3 : kind == RedrawMap ? 2 : kind == RedrawPointerCell ? 1 : 0;
    };
    return width(a) >= width(b) ? a : b;
}

// The window's close button asks as File -> Exit does; the Quit menu itself
// takes a second press while it is open as Yes.
void answerCloseRequest(MainLoopState& s) {
    if (closeRequested() && quitMenu() == 1) s.quit = true;
}

} // namespace

MainLoopState initialLoopState() {
    MainLoopState s{};
    s.mode = EditMode::Idle;
    return s;
}

void mainLoopPass(MainLoopState& s) {
    // The key, the mouse and the menu each ask for the redraw their change
    // needs; the pass draws the widest, so that a tile step after a scroll
    // key in the same pass still gets the whole map.
    s.redrawKind = RedrawNone;
    if (keyWaiting()) handleKey(s, readKey());
    int redraw = s.redrawKind;

    s.redrawKind = RedrawNone;
    readMouse();
    bool shift = shiftHeld() != 0;
    if (mouseInRect(0, MapTop, ScreenWidth - 1, viewport.mapBottom)) handleMapPress(s, shift);
    redraw = widerRedraw(redraw, s.redrawKind);

    if (mouseState.buttons != 0)
        for (const MenuBox& box : MenuBoxes)
            if (mouseInRect(box.left, 0, box.right, MapTop - 1)) s.pendingMenu = box.menu;
    s.redrawKind = RedrawNone;
    runPendingMenu(s);
    if (!s.quit) answerCloseRequest(s);
    s.redrawKind = widerRedraw(redraw, s.redrawKind);
    // A drag's step runs from the press to the release; whatever else the
    // pass did is complete now.
    if (s.mode != EditMode::Stamp) endEdit();

    redrawView(s.redrawKind);
    updateStatusFields();
    updateWindowTitle();
    recoveryTick();
}

namespace {

// How long the loop may sleep when nothing comes: until the dragged
// selection's frame blinks again or the timed recovery copy is due, and
// otherwise for as long as the user leaves it alone.
int idleWaitMs(const MainLoopState& s) {
    long limit = s.mode == EditMode::Capture ? SelectionBlinkMs : -1;
    if (const std::optional<std::uint64_t> due = recoveryDeadlineMs()) {
        const std::uint64_t now = monotonicMs();
        const std::uint64_t left = *due > now ? *due - now : 0;
        if (limit < 0 || left < static_cast<std::uint64_t>(limit))
            limit = static_cast<long>(std::min<std::uint64_t>(left, INT_MAX));
    }
    return static_cast<int>(limit);
}

} // namespace

void mainLoop() {
    MainLoopState state = initialLoopState();
    for (;;) {
        mainLoopPass(state);
        if (state.quit) break;
        // The old loop went round without pause; a pass with no new input
        // would only do again what the last one did, so the loop sleeps
        // until there is some, or until a timer of its own falls due.
        waitForInput(idleWaitMs(state));
    }
}

int scrollBy(int dx, int dy) {
    int oldCol = viewport.scrollCol, oldRow = viewport.scrollRow;
    int col = viewport.scrollCol, row = viewport.scrollRow;
    if (!viewport.zoomedOut) col += dx;
    if (col > LevelCols - viewport.visibleCols) col = LevelCols - viewport.visibleCols;
    if (col < 0) col = 0;
    if (!viewport.zoomedOut) row += dy;
    if (row > LevelRows - viewport.visibleRows) row = LevelRows - viewport.visibleRows;
    if (row < 0) row = 0;
    setScroll(col, row);
    return col != oldCol || row != oldRow;
}

void cycleTile(int x, int y, int step) {
    // Picture 474 is left out of the cycle: from it, forward gives 1 and
    // back gives 473, as the modulus of 474 makes it.
    int index = tileIndexOf(getCell(x, y));
    index = (index + step + LastTile) % LastTile;
    setCell(x, y, cellCodeOf(static_cast<TileIndex>(index)));
}

void showCellCode() {
    readMouseNow();
    if (mouseState.mouseY < MapTop) return;
    int col = mouseState.mouseX / viewport.cellSize + viewport.scrollCol;
    int row = (mouseState.mouseY - MapTop) / viewport.cellSize + viewport.scrollRow;
    char text[8];
    std::snprintf(text, sizeof text, "%04X", getCell(col, row));
    showMessage(text);
    delayMs(1000);
    clearMessage();
}
