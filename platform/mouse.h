// The mouse as the editor knows it: a driver that is reset, shows and hides
// its pointer with a nesting count, reports buttons and position only when
// asked, and keeps the pointer inside a rectangle. The behaviour lives here;
// the backend only reports the raw pointer (display.h).
#pragma once

#include <cstdint>

struct MouseState {
    std::int16_t cellRow;  // screen cell row under the pointer (main loop)
    std::int16_t cellCol;  // screen cell column under the pointer (main loop)
    std::uint16_t buttons; // bit 0 left, bit 1 right, bit 2 middle
    std::int16_t mouseY;   // pointer row in pixels, 0..479
    std::int16_t mouseX;   // pointer column in pixels, 0..639
};

extern MouseState mouseState;

// Resets the driver: pointer hidden (hide count as after one mouseHide),
// range the whole screen. Returns 0 when no pointing device can be had (the
// video system cannot start), otherwise non-zero (-1, all bits set).
int mouseReset();

// Show and hide with a nesting count: the pointer is visible only when every
// mouseHide has been matched by a mouseShow. A show while visible is ignored.
void mouseShow();
void mouseHide();

// Whether the pointer is drawn now.
bool mousePointerVisible();

// Reads the buttons and the position (kept inside the range) into
// `mouseState`. Handles pending window events first. Each read takes the
// next pointer report that waits (see readRawMouse), so the loops that act on
// clicks never miss a short one.
void readMouse();

// The same for reads that only want to know where the pointer is (the
// status fields, the cell code under the pointer): the position and buttons
// as they are now, leaving every waiting report to readMouse.
void readMouseNow();

// 1 when left <= mouseX <= right and top <= mouseY <= bottom, edges included,
// against the last readMouse; it does not read the mouse.
int mouseInRect(int left, int top, int right, int bottom);

// While the last read shows a button held, reads again (waiting for the
// pointer to change in between); returns at once when it shows none.
// Afterwards mouseX and mouseY hold the position of release.
void waitMouseRelease();

// Keeps the pointer inside the rectangle from now on (corners in either
// order, cut to the screen); a pointer outside is moved inside.
void setMouseRange(int left, int top, int right, int bottom);

// For the backends: the point where the pointer is shown for a raw position
// in framebuffer pixels, i.e. that position kept inside the range.
void clampToMouseRange(int& x, int& y);
