// Entering and leaving graphics: the window through the backend, kept apart
// from the drawing so that programs without a window can draw too.
#include "platform/display.h"
#include "platform/graphics.h"

namespace {

// Code of graphresult before initgraph ran.
constexpr int NotInitialised = -1;
// Code when the window cannot be made: no graphics hardware found.
constexpr int NotDetected = -2;

int lastResult = NotInitialised;
bool open = false;

} // namespace

int initgraph() {
    if (!open) {
        if (displayOpen() != 0) {
            lastResult = NotDetected;
            return lastResult;
        }
        open = true;
    }
    resetGraphics();
    lastResult = 0;
    return 0;
}

int graphresult() {
    return lastResult;
}

void closegraph() {
    if (!open) return;
    displayClose();
    open = false;
    lastResult = NotInitialised;
}
