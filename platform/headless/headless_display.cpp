// The headless backend's window, events and pointer: nothing is shown, input
// comes from a script that tests fill through platform/headless.h.
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/keyboard.h"

HeadlessState headless;

bool videoAvailable() {
    return headless.videoAvailable;
}

int displayOpen() {
    if (headless.displayOpenFails) return 1;
    headless.displayOpen = true;
    return 0;
}

void displayClose() {
    headless.displayOpen = false;
}

void pumpEvents() {
    if (headless.pumpHook) headless.pumpHook();
    ++headless.pumps;
    if (headless.closeAtPump != 0 && headless.pumps >= headless.closeAtPump) {
        headless.closeRequested = true;
        headless.closeAtPump = 0;
    }
    // A script that ran dry while the code under test waits for input would
    // hang the test run; end it with a message instead.
    // A close press that nobody reads is no input the code waits for, so it
    // does not keep a stuck script alive; one still to come does.
    if (keysBuffered() > 0 || !headless.mouseQueue.empty() || headless.closeAtPump != 0) {
        headless.idlePumps = 0;
    } else if (++headless.idlePumps > headless.idleLimit) {
        std::fprintf(stderr, "headless backend: no scripted input left after %llu passes\n",
                     static_cast<unsigned long long>(headless.idlePumps - 1));
        std::abort();
    }
}

void displayRefresh() {}

void displaySetTitle(const char* title) {
    headless.title = title;
}

bool closeRequested() {
    const bool requested = headless.closeRequested;
    headless.closeRequested = false;
    return requested;
}

RawMouse readRawMouse() {
    if (!headless.mouseQueue.empty()) {
        headless.mouse = headless.mouseQueue.front();
        headless.mouseQueue.pop_front();
    }
    return headless.mouse;
}

void displayConfinePointer(int left, int top, int right, int bottom) {
    headless.confine = {left, top, right, bottom};
}

bool rawShiftHeld() {
    return headless.shift;
}
