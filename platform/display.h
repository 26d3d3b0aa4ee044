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

// Handles the window events that came in, without waiting: key presses go
// to the key buffer, pointer moves and buttons to the pointer reports, the
// close button to closeRequested. Then shows the framebuffer when it or the
// pointer changed and the display is ready for another picture (at most one
// per refresh). keyWaiting, readKey, readMouse and shiftHeld call it.
void pumpEvents();

// The one place where the program waits for the user, instead of polling.
// Blocks until a window event comes, a changed picture is due to be shown, or
// timeoutMs passed (negative: no limit), and shows a changed picture before
// it blocks. Returns at once when input is waiting to be read: a pointer
// report, a window event not yet handled, or, when keysMatter, a key in the
// buffer (a caller that does not read keys passes false).
void waitForInput(int timeoutMs, bool keysMatter = true);

// Shows the framebuffer now if it changed since it was last shown, waiting
// for the display's next refresh when a picture was shown only just now.
// Called before work that may take a while without looking at the user (a
// print, a file) and before waits, so the picture drawn before them is on the
// window while they last.
void displayRefresh();

// True once after the window's close button was pressed (one press is one
// request, whatever events the system turns it into): reading it clears it.
bool closeRequested();

// The window's title. Kept for a window opened later, so it may be set at any
// time.
void displaySetTitle(const char* title);

// The pointer as the device reports it: position in framebuffer pixels (may
// lie outside the screen or the range) and buttons, bit 0 left, bit 1 right,
// bit 2 middle.
struct RawMouse {
    int x;
    int y;
    unsigned buttons;
};

// A read that acts on clicks (forClicks) takes the oldest pointer report
// still waiting, so a click shorter than the time between two such reads is
// seen once, and a drag gives a report for each position it passed; with
// none waiting, and for other reads, it is the pointer as it is now.
RawMouse readRawMouse(bool forClicks);

// Drops the pointer reports that came while the program was busy with work
// the user could not follow on the screen (a print, a file, a level
// operation): the next read gives the pointer as it is now. Keys stay in the
// buffer and a close request stays pending.
void dropPointerReports();

// Keeps the system pointer inside the part of the window that shows the
// framebuffer rectangle (edges included), moving it inside when it is outside.
void displayConfinePointer(int left, int top, int right, int bottom);

// Whether a Shift key is down now.
bool rawShiftHeld();
