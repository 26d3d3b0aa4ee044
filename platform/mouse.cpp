/*
 * Emulates the editor's mouse driver over the backend's raw pointer. A cursor flag counts hides,
 * and a range rectangle bounds the pointer; mouseReset and setMouseRange both hand that rectangle
 * to the backend through displayConfinePointer. Each read pumps events, takes a raw state from the
 * backend, clamps it into the range and stores it in mouseState, which mouseInRect and
 * waitMouseRelease then test.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/graphics.h"

MouseState mouseState{};

namespace {

// The driver's cursor flag: 0 shown, below 0 hidden by that many hides.
int cursorFlag = -1;

struct Range {
    int left = 0, top = 0, right = ScreenWidth - 1, bottom = ScreenHeight - 1;
};
Range range;

} // namespace

int mouseReset() {
    if (!videoAvailable()) return 0;
    cursorFlag = -1;
    range = Range{};
    displayConfinePointer(range.left, range.top, range.right, range.bottom);
    return -1;
}

void mouseShow() {
    // Only a hidden pointer counts up, so the flag never passes 0: after mouseReset (-1) and two
    // hides (-3), three shows make it visible and a fourth does nothing.
    if (cursorFlag < 0) ++cursorFlag;
}

void mouseHide() {
    --cursorFlag;
}

bool mousePointerVisible() {
    return cursorFlag == 0;
}

void clampToMouseRange(int& x, int& y) {
    x = std::clamp(x, range.left, range.right);
    y = std::clamp(y, range.top, range.bottom);
}

namespace {

void readPointer(bool forClicks) {
    pumpEvents();
    RawMouse raw = readRawMouse(forClicks);
    clampToMouseRange(raw.x, raw.y);
    mouseState.mouseX = static_cast<std::int16_t>(raw.x);
    mouseState.mouseY = static_cast<std::int16_t>(raw.y);
    // Only bits 0..2, the three buttons, are kept.
    mouseState.buttons = static_cast<std::uint16_t>(raw.buttons & 7);
}

} // namespace

void readMouse() {
    readPointer(true);
}

void readMouseNow() {
    readPointer(false);
}

int mouseInRect(int left, int top, int right, int bottom) {
    return left <= mouseState.mouseX && mouseState.mouseX <= right && top <= mouseState.mouseY &&
           mouseState.mouseY <= bottom;
}

void waitMouseRelease() {
    while (mouseState.buttons != 0) {
        readMouse();
        // Keys typed meanwhile stay for later; only the pointer can end this.
        if (mouseState.buttons != 0) waitForInput(-1, false);
    }
}

void setMouseRange(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    range.left = std::clamp(left, 0, ScreenWidth - 1);
    range.right = std::clamp(right, 0, ScreenWidth - 1);
    range.top = std::clamp(top, 0, ScreenHeight - 1);
    range.bottom = std::clamp(bottom, 0, ScreenHeight - 1);
    displayConfinePointer(range.left, range.top, range.right, range.bottom);
}
