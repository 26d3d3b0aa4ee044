// What the portable platform code needs from a backend: the window (or its
// headless stand-in), its events and the raw pointer. Each backend (sdl/,
// headless/) implements all of these; a program links exactly one.
#pragma once

// Whether a pointing device can be had at all: the video system starts.
// mouseReset gives 0 when this is false.
bool videoAvailable();

// Opens the window that shows the framebuffer. Returns 0, or 1 when it
// cannot be made. initgraph calls it.
int displayOpen();

// Closes the window. Harmless when it is not open.
void displayClose();

// Handles pending window events: key presses go to the key buffer, pointer
// moves and buttons to the raw mouse state, the close button to
// closeRequested. Then shows the framebuffer when it or the pointer changed.
// When a pass finds no event and the picture has not changed for a while
// (about 100 ms), it waits briefly (about 10 ms) for the next event instead
// of spinning; an event ends the wait at once. keyWaiting, readKey,
// readMouse and shiftHeld call it.
void pumpEvents();

// Shows the framebuffer now if it changed since it was last shown, without
// handling events. delayMs calls it so a picture drawn before a wait appears.
void displayRefresh();

// True once after the window's close button was pressed: reading it clears it.
bool closeRequested();

// The window's title. Kept for a window opened later, so it may be set at any
// time.
void displaySetTitle(const char* title);

// The pointer as the device reports it: position in framebuffer pixels (may
// lie outside the screen or the range) and buttons, bit 0 left, bit 1 right,
// bit 2 middle. readMouse calls it once per read.
struct RawMouse {
    int x;
    int y;
    unsigned buttons;
};
RawMouse readRawMouse();

// Keeps the system pointer inside the part of the window that shows the
// framebuffer rectangle (edges included), moving it inside when it is outside.
void displayConfinePointer(int left, int top, int right, int bottom);

// Whether a Shift key is down now.
bool rawShiftHeld();
