// Controls of the headless backend, for tests: scripted input, a fake clock,
// a fake printer and speaker, and switches that make start-up fail. Only
// programs linked with orv_platform_headless have these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

// Puts everything back as at program start: empty key and mouse queues,
// pointer at (0, 0) with no button, shift up, video available, display
// openable, printer ready with nothing sent, empty tone log, clock at 0 ms
// and 2026-01-01 12:00:00, no close request, key buffer empty.
void headlessReset();

// Puts a key into the key buffer as readKey will give it: a positive code is
// a plain character, a negative code an extended key with that scan code.
void headlessPushKey(int code);

// A raw key press, translated like a real one (USB HID usage id, KeyMod
// bits, the layout's letter on the key as for keyPressed).
void headlessPressKey(int scancode, unsigned modifiers, int layoutLetter = 0);

// Queues a pointer state; each readMouse takes the next one, and the last one
// repeats once the queue is empty. readMouseNow sees the next queued state
// (the device as it is now) without taking it, or the last one taken.
void headlessQueueMouse(int x, int y, int buttons);

// Pointer events as a window reports them, for tests of what reads make of
// events that come between them (see readRawMouse). readMouse takes these
// once the queued states above are used up.
void headlessPointerMove(int x, int y);
void headlessPointerButtons(int buttons, int x, int y);

// Forgets the queued mouse states not yet read (the last one read stays).
void headlessClearMouseQueue();

// Number of queued mouse states not yet read.
std::size_t headlessMouseQueueLength();

// Whether a Shift key is held (what shiftHeld reports).
void headlessSetShift(bool held);

// Make videoAvailable (so mouseReset) or displayOpen (so initgraph) fail.
void headlessSetVideoAvailable(bool available);
void headlessSetDisplayOpenFails(bool fails);

// Whether the window is open (between initgraph and closegraph).
bool headlessDisplayOpen();

// The printer: whether printerOpen succeeds, and the bytes sent since the
// last reset. headlessPrinterOpenCount counts successful opens.
void headlessSetPrinterReady(bool ready);
// Makes printerClose report a failure, as a print command that ends with a
// status other than 0 does.
void headlessSetPrinterFailsAtEnd(bool fails);
const std::vector<std::uint8_t>& headlessPrinterBytes();
int headlessPrinterOpenCount();

// Every playTone since the last reset, in order.
struct ToneRecord {
    int frequencyHz;
    int durationMs;
};
const std::vector<ToneRecord>& headlessTones();

// The fake clock: milliseconds since reset. delayMs and playTone advance it
// instead of sleeping; monotonicMs reads it.
std::uint64_t headlessClockMs();

// The window title last set with displaySetTitle ("" after reset).
const std::string& headlessWindowTitle();

// What secondsNow and localDateTime report (fixed; delays move neither).
void headlessSetDateTime(const LocalDateTime& when, std::uint32_t seconds);

// The window events that ask the program to end: the close button's event
// and the system's quit event (a press of the close button may bring both).
enum class HeadlessWindowEvent { Close, Quit };

// Presses the window's close button (closeRequested gives true once).
void headlessRequestClose();

// Presses the close button once `pumps` more pumpEvents calls have run, so a
// test can press it while the code under test waits inside a menu. A press
// still to come counts as scripted input for the idle limit below.
void headlessRequestCloseAfter(std::uint64_t pumps);

// Any of the window events above, once `pumps` more pumpEvents calls have
// run (0: with the next one). The event time is the fake clock's.
void headlessWindowEventAfter(HeadlessWindowEvent event, std::uint64_t pumps);

// How many times the picture was asked to go to the window at once
// (displayRefresh), since the last reset.
int headlessRefreshCount();

// A function called at the start of every pumpEvents (nullptr: none), so a
// test can look at the screen while the code under test waits for input.
void headlessSetPumpHook(void (*hook)());

// pumpEvents calls since the last reset (waitForInput counts as one). A
// script that runs dry while the code waits for input would hang the test;
// after `limit` passes in a row with no key buffered, no mouse state or
// pointer event waiting and no window event to come (a close request that
// nobody reads does not count), the headless backend ends the program with a
// message (default 1,000,000).
std::uint64_t headlessPumpCount();
void headlessSetIdleLimit(std::uint64_t limit);
