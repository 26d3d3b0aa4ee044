#include "editor/patterns.h"

#include <algorithm>
#include <utility>

#include "editor/viewport.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

ScrollPosition savedScroll[2] = {};

void resetSavedScroll() {
    savedScroll[0] = savedScroll[1] = ScrollPosition{0, 0};
}

void capturePattern(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    patternSize.width = static_cast<std::int16_t>(x2 - x1 + 1);
    patternSize.height = static_cast<std::int16_t>(y2 - y1 + 1);
    for (int j = 0; j < patternSize.height; ++j)
        for (int i = 0; i < patternSize.width; ++i) setPatternCell(i, j, getCell(x1 + i, y1 + j));
}

void stampPattern(int x, int y) {
    // Only the part that lands inside the grid is walked: setCell would drop
    // the rest anyway, and a drag stamps on every pass of the loop.
    const int firstI = std::max(0, -x), lastI = std::min<int>(patternSize.width, LevelCols - x);
    const int firstJ = std::max(0, -y), lastJ = std::min<int>(patternSize.height, LevelRows - y);
    for (int j = firstJ; j < lastJ; ++j)
        for (int i = firstI; i < lastI; ++i) setCell(x + i, y + j, getPatternCell(i, j));
}

void clipEdge(int xa, int ya, int xb, int yb) {
    const int bottom = viewport.mapBottom;
    if ((xa < 0 && xb < 0) || (ya < MapTop && yb < MapTop) || (xa > 639 && xb > 639) ||
        (ya > bottom && yb > bottom))
        return;
    xa = std::clamp(xa, 0, 639);
    xb = std::clamp(xb, 0, 639);
    ya = std::clamp(ya, MapTop, bottom);
    yb = std::clamp(yb, MapTop, bottom);
    line(xa, ya, xb, yb);
}

namespace {

// Top, right, left, bottom.
void drawFrame(const FrameRect& f) {
    clipEdge(f.left, f.top, f.right, f.top);
    clipEdge(f.right, f.top, f.right, f.bottom);
    clipEdge(f.left, f.top, f.left, f.bottom);
    clipEdge(f.left, f.bottom, f.right, f.bottom);
}

} // namespace

FrameRect selectionFrame(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int size = viewport.cellSize;
    // The far corner moves to the last pixel of its cell so the frame
    // encloses both corner cells whole.
    return {(x1 - viewport.scrollCol) * size, (y1 - viewport.scrollRow) * size + MapTop,
            (x2 - viewport.scrollCol) * size + size - 1,
            (y2 - viewport.scrollRow) * size + MapTop + size - 1};
}

void drawRubberBand(int x1, int y1, int x2, int y2) {
    const FrameRect frame = selectionFrame(x1, y1, x2, y2);
    // XOR, so the second drawing takes the frame away again and the map
    // under it never needs a redraw.
    setwritemode(1);
    setlinestyle(1, 0, viewport.zoomedOut ? 1 : 3);
    setcolor(15);
    mouseHide();
    drawFrame(frame);
    mouseShow();
    delayMs(5);
    mouseHide();
    drawFrame(frame);
    mouseShow();
    setwritemode(0);
    setlinestyle(0, 0, 1);
}

void swapScreens() {
    savedScroll[currentScreen] = {viewport.scrollCol, viewport.scrollRow};
    currentScreen = static_cast<std::int16_t>(1 - currentScreen);
    if (!settings.LinkCursors) {
        // A position saved in the normal view may lie beyond what the
        // zoomed-out view allows (only 0, 0 there), so it is brought back into
        // the range of the view now in use, upper bound first.
        const ScrollPosition& back = savedScroll[currentScreen];
        int col = std::max(0, std::min<int>(back.col, LevelCols - viewport.visibleCols));
        int row = std::max(0, std::min<int>(back.row, LevelRows - viewport.visibleRows));
        viewport.scrollCol = static_cast<std::int16_t>(col);
        viewport.scrollRow = static_cast<std::int16_t>(row);
    }
    activeGrid = currentScreen == 1 ? libraryLevel : workLevel;
}
