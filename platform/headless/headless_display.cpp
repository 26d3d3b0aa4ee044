// The headless backend's window, events and pointer: nothing is shown, input
// comes from a script that tests fill through platform/headless.h.
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/keyboard.h"
#include "platform/termination.h"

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
    serviceTermination();
    if (headless.pumpHook) headless.pumpHook();
    ++headless.pumps;
    while (!headless.delayedEvents.empty() &&
           headless.pumps >= headless.delayedEvents.front().atPump) {
        const HeadlessWindowEvent event = headless.delayedEvents.front().event;
        headless.delayedEvents.pop_front();
        if (event == HeadlessWindowEvent::Close)
            windowCloseEvent(headless.close, headless.clockMs);
        else
            quitEvent(headless.close, headless.clockMs);
    }
    // A script that ran dry while the code under test waits for input would
    // hang the test run; end it with a message instead.
    // A close press that nobody reads is no input the code waits for, so it
    // does not keep a stuck script alive; one still to come does.
    if (keysBuffered() > 0 || !headless.mouseQueue.empty() ||
        pointerReportsWaiting(headless.pointer) || !headless.delayedEvents.empty()) {
        headless.idlePumps = 0;
    } else if (++headless.idlePumps > headless.idleLimit) {
        std::fprintf(stderr, "headless backend: no scripted input left after %llu passes\n",
                     static_cast<unsigned long long>(headless.idlePumps - 1));
        std::abort();
    }
}

// Nothing to wait for: the script is all there is. Each wait counts as a
// pump, so a loop that waits on an empty script still meets the idle limit.
void waitForInput(int, bool) {
    pumpEvents();
}

void displaySetTitle(const char* title) {
    headless.title = title;
}

void displayRefresh() {
    ++headless.refreshes;
}

bool closeRequested() {
    return takeCloseRequest(headless.close);
}

RawMouse readRawMouse(bool forClicks) {
    if (headless.pointerEvents && headless.mouseQueue.empty())
        return forClicks ? takePointerReport(headless.pointer) : headless.pointer.now;
    if (headless.mouseQueue.empty()) return headless.mouse;
    // The script's next state is the device as it is now; only a read for
    // clicks moves on to the one after.
    if (!forClicks) return headless.mouseQueue.front();
    headless.mouse = headless.mouseQueue.front();
    headless.mouseQueue.pop_front();
    return headless.mouse;
}

void dropPointerReports() {
    dropPointerReports(headless.pointer);
}

void displayConfinePointer(int left, int top, int right, int bottom) {
    headless.confine = {left, top, right, bottom};
}

bool rawShiftHeld() {
    return headless.shift;
}
