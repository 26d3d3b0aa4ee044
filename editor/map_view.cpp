/*
 * Draws the editor's top bar with its menu titles, file-name field and two status fields, and
 * redraws the map or parts of it with the pointer hidden. The file-scope shownCol, shownRow and
 * shownCode remember what the status fields last showed, so updateStatusFields redraws a field
 * only when its value changes. forgetStatusFields clears that memory whenever the fields have been
 * painted over. toggleZoom changes the viewport's size, scroll and pointer range but leaves the
 * drawing to redrawView.
 */
#include "editor/map_view.h"

#include <cstdio>

#include "editor/hotkey_text.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

// What the status fields show. Wider than a cell code, so "nothing shown"
// (-1) can never be mistaken for the code 0xFFFF.
int shownCol = -1;
int shownRow = -1;
long shownCode = -1;

// Fills the inside black, draws the top and left edges dark grey and the bottom and right edges
// white so the field looks pressed in, then writes the text in white.
void drawSunkenField(int left, int top, int right, int bottom, const char* text) {
    setfillstyle(1, 0);
    bar(left + 1, top + 1, right - 1, bottom - 1);
    setcolor(8);
    line(left, top, right, top);
    line(left, top, left, bottom - 1);
    setcolor(15);
    line(right, top + 1, right, bottom);
    line(left, bottom, right, bottom);
    outtextxy(left + 2, top + 2, text);
}

} // namespace

void drawFileNameField(const char* name) {
    drawSunkenField(215, 2, 314, 12, name);
}

void forgetStatusFields() {
    shownCol = -1;
    shownRow = -1;
    shownCode = -1;
}

void updateStatusFields() {
    if (!settings.DisplayMousePos && !settings.DisplayOBID) return;
    // Only where the pointer is: a click waiting to be read is the main
    // loop's.
    readMouseNow();
    if (mouseState.mouseY < MapTop) return;
    // Screen pixels become level cells: with a cell size of 16 and scrollCol 10, a pointer at x
    // 100 gives column 6 + 10 = 16.
    int col = mouseState.mouseX / viewport.cellSize + viewport.scrollCol;
    int row = (mouseState.mouseY - MapTop) / viewport.cellSize + viewport.scrollRow;
    CellCode code = getCell(col, row);
    char text[16];
    if (settings.DisplayMousePos && (col != shownCol || row != shownRow)) {
        std::snprintf(text, sizeof text, "%03d,%03d", col, row);
        drawSunkenField(324, 2, 383, 12, text);
        shownCol = col;
        shownRow = row;
    }
    if (settings.DisplayOBID && code != shownCode) {
        std::snprintf(text, sizeof text, "%04X", code);
        drawSunkenField(394, 2, 429, 12, text);
        shownCode = code;
    }
}

void drawTopBar() {
    setfillstyle(1, 7);
    bar(0, 0, 639, 15);
    setcolor(8);
    line(639, 0, 639, 14);
    line(1, 14, 639, 14);
    setcolor(15);
    line(0, 0, 638, 0);
    line(0, 0, 0, 14);
    setcolor(0);
    line(0, 15, 639, 15);
    drawHotkeyText(10, 4, "~F~ile");
    drawHotkeyText(55, 4, "~E~dit");
    drawHotkeyText(100, 4, "~V~iew");
    drawHotkeyText(145, 4, "~S~pecial");
    drawFileNameField(levelName[currentScreen]);
    // The bar just painted over both fields, so their memory is dropped to make the update draw
    // them again.
    forgetStatusFields();
    updateStatusFields();
}

void redrawView(int kind) {
    if (kind == RedrawNone) return;
    mouseHide();
    switch (kind) {
    case RedrawAll:
        drawTopBar();
        drawMapRect(0, 0, viewport.visibleCols - 1, viewport.visibleRows - 1);
        break;
    case RedrawMap:
        drawMapRect(0, 0, viewport.visibleCols - 1, viewport.visibleRows - 1);
        break;
    case RedrawPointerCell:
        drawMapRect(mouseState.cellCol, mouseState.cellRow, mouseState.cellCol, mouseState.cellRow);
        break;
    default:
        break;
    }
    mouseShow();
}

int toggleZoom() {
    if (!viewport.zoomedOut) {
        zoomOutViewport();
    } else {
        viewport.visibleCols = NormalVisibleCols;
        viewport.visibleRows = NormalVisibleRows;
        readMouseNow();
        // Only a pointer over the zoomed map recentres the view; elsewhere the old scroll position
        // stays.
        if (mouseInRect(0, MapTop, ScreenWidth - 1, ZoomedMapBottom)) {
            // Bring the cell under the pointer to the middle of the normal view.
            int col = mouseState.mouseX / ZoomedCellSize - NormalVisibleCols / 2;
            int row = (mouseState.mouseY - MapTop) / ZoomedCellSize - NormalVisibleRows / 2;
            if (col > LevelCols - NormalVisibleCols) col = LevelCols - NormalVisibleCols;
            if (col < 0) col = 0;
            if (row > LevelRows - NormalVisibleRows) row = LevelRows - NormalVisibleRows;
            if (row < 0) row = 0;
            viewport.scrollCol = static_cast<std::int16_t>(col);
            viewport.scrollRow = static_cast<std::int16_t>(row);
        }
        viewport.zoomedOut = 0;
        viewport.cellSize = NormalCellSize;
        viewport.mapBottom = NormalMapBottom;
    }
    // Set after both branches so the range follows the mapBottom now in force.
    setMouseRange(0, 0, ScreenWidth - 1, viewport.mapBottom);
    return 1;
}
