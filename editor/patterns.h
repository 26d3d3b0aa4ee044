// Patterns (capture and stamp), the blinking selection frame, and the swap
// between the work screen and the library screen.
#pragma once

#include <cstdint>

// A scroll position of the map view, in level cells.
struct ScrollPosition {
    std::int16_t col;
    std::int16_t row;
};

// The scroll position each screen had when it was last left, indexed by
// currentScreen; both (0, 0) at start.
extern ScrollPosition savedScroll[2];

// Both saved positions back to (0, 0).
void resetSavedScroll();

// Copies the rectangle of activeGrid between two opposite corners (level
// cells, in any order) into the top-left of patternBuffer and sets
// patternSize. Corners outside the level bring OutsideCode into the pattern.
void capturePattern(int x1, int y1, int x2, int y2);

// Writes every pattern cell into activeGrid with the pattern's top-left at
// level cell (x, y); cells beyond the grid are dropped, nothing wraps.
void stampPattern(int x, int y);

// The selection frame in screen pixels, around whole cells.
struct FrameRect {
    int left, top, right, bottom;
};

// The frame around the level cells between two opposite corners (any order)
// in the current view; it may reach outside the map area.
FrameRect selectionFrame(int x1, int y1, int x2, int y2);

// Shows the selection frame around the cells between two opposite corners
// for 5 ms and erases it again (white dotted XOR lines, 3 pixels thick in the
// normal view, 1 zoomed out), so the screen is left as it was. The main loop
// calls it once per pass while the capture button is held, so it blinks.
void drawRubberBand(int x1, int y1, int x2, int y2);

// Draws one frame edge in the current line state, kept inside the map area
// (x 0..639, y 16..mapBottom): an edge wholly beyond one side is not drawn,
// otherwise both ends are clamped into the area.
void clipEdge(int xa, int ya, int xb, int yb);

// Switches currentScreen and activeGrid between the work and library level.
// The scroll position of the screen left is saved; without LinkCursors the
// other screen's saved position comes back, clamped into the view's range
// (a position saved in the normal view would reach past the grid zoomed
// out). The caller redraws the whole view (redrawView(1)).
void swapScreens();
