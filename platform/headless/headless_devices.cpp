// The headless backend's speaker, clock and printer, and the test controls.
#include <cstring>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/termination.h"

// Every tone is logged, even one with zero or negative duration. Only a positive duration moves
// the fake clock, so the clock never goes back.
void playTone(int frequencyHz, int durationMs) {
    headless.tones.push_back({frequencyHz, durationMs});
    if (durationMs > 0) headless.clockMs += static_cast<std::uint64_t>(durationMs);
}

// serviceTermination runs on every delay, even a zero one, before the fake clock advances in place
// of sleeping.
void delayMs(int ms) {
    serviceTermination();
    if (ms > 0) headless.clockMs += static_cast<std::uint64_t>(ms);
}

std::uint32_t secondsNow() {
    return headless.seconds;
}

std::uint64_t monotonicMs() {
    return headless.clockMs;
}

LocalDateTime localDateTime() {
    return headless.dateTime;
}

int printerOpen() {
    // The open flag follows readiness, so a failed open also closes an earlier open, and later
    // printerSend calls fail.
    headless.printerIsOpen = headless.printerReady;
    if (!headless.printerReady) return 1;
    ++headless.printerOpens;
    return 0;
}

int printerSend(const void* bytes, std::size_t count) {
    if (!headless.printerIsOpen) return 1;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    headless.printerBytes.insert(headless.printerBytes.end(), p, p + count);
    return 0;
}

int printerClose() {
    const bool wasOpen = headless.printerIsOpen;
    headless.printerIsOpen = false;
    // Failure is reported only when the printer was open and the end failure is set. Closing a
    // printer that was not open gives 0.
    return wasOpen && headless.printerFailsAtEnd ? 1 : 0;
}

// Clears the backend state first, then the key buffer and window, then the screen and drawing
// settings through the same calls a program would use, then the mouse. mouseState is cleared after
// mouseReset, so it ends at its defaults whatever mouseReset left in it.
void headlessReset() {
    headless = HeadlessState{};
    clearKeyBuffer();
    closegraph();
    std::memset(framebuffer, 0, sizeof framebuffer);
    setcolor(15);
    setlinestyle(0, 0xFFFF, 1);
    setwritemode(0);
    setfillstyle(1, 15);
    markFramebufferChanged();
    mouseReset();
    mouseState = MouseState{};
}

void headlessPushKey(int code) {
    // Only the low byte of the code is kept. A negative code puts the scan code in the high byte
    // with 0 below: -72 gives 0x4800, while 'a' (97) gives 0x0061.
    const std::uint16_t entry = code < 0 ? static_cast<std::uint16_t>((-code & 0xFF) << 8)
                                         : static_cast<std::uint16_t>(code & 0xFF);
    pushKeyEntry(entry);
}

void headlessPressKey(int scancode, unsigned modifiers, int layoutLetter) {
    keyPressed(scancode, modifiers, layoutLetter);
}

void headlessQueueMouse(int x, int y, int buttons) {
    headless.mouseQueue.push_back({x, y, static_cast<unsigned>(buttons)});
}

void headlessClearMouseQueue() {
    headless.mouseQueue.clear();
}

std::size_t headlessMouseQueueLength() {
    return headless.mouseQueue.size();
}

void headlessPointerMove(int x, int y) {
    // Records that pointer events arrived, then passes the move through the same pointerMoved path
    // a window's events take.
    headless.pointerEvents = true;
    pointerMoved(headless.pointer, x, y);
}

void headlessPointerButtons(int buttons, int x, int y) {
    headless.pointerEvents = true;
    pointerButtons(headless.pointer, static_cast<unsigned>(buttons), x, y);
}

void headlessSetShift(bool held) {
    headless.shift = held;
}
void headlessSetVideoAvailable(bool available) {
    headless.videoAvailable = available;
}
void headlessSetDisplayOpenFails(bool fails) {
    headless.displayOpenFails = fails;
}
bool headlessDisplayOpen() {
    return headless.displayOpen;
}

void headlessSetPrinterReady(bool ready) {
    headless.printerReady = ready;
}
void headlessSetPrinterFailsAtEnd(bool fails) {
    headless.printerFailsAtEnd = fails;
}
const std::vector<std::uint8_t>& headlessPrinterBytes() {
    return headless.printerBytes;
}
int headlessPrinterOpenCount() {
    return headless.printerOpens;
}

const std::vector<ToneRecord>& headlessTones() {
    return headless.tones;
}
std::uint64_t headlessClockMs() {
    return headless.clockMs;
}

const std::string& headlessWindowTitle() {
    return headless.title;
}

void headlessSetDateTime(const LocalDateTime& when, std::uint32_t seconds) {
    headless.dateTime = when;
    headless.seconds = seconds;
}

void headlessRequestClose() {
    // The close event is stamped with the fake clock's current time.
    windowCloseEvent(headless.close, headless.clockMs);
}

void headlessWindowEventAfter(HeadlessWindowEvent event, std::uint64_t pumps) {
    // Kept in the order they come, so events asked for in any order arrive
    // by their pump counts.
    const std::uint64_t at = headless.pumps + pumps;
    // The new event goes after every event due at the same or an earlier pump. So Close then Quit,
    // both asked for pump 3, arrive Close first.
    auto it = headless.delayedEvents.begin();
    while (it != headless.delayedEvents.end() && it->atPump <= at) ++it;
    headless.delayedEvents.insert(it, {at, event});
}

void headlessRequestCloseAfter(std::uint64_t pumps) {
    headlessWindowEventAfter(HeadlessWindowEvent::Close, pumps);
}

int headlessRefreshCount() {
    return headless.refreshes;
}

void headlessSetPumpHook(void (*hook)()) {
    headless.pumpHook = hook;
}

std::uint64_t headlessPumpCount() {
    return headless.pumps;
}
void headlessSetIdleLimit(std::uint64_t limit) {
    headless.idleLimit = limit;
}
