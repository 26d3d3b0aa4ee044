// The pointer states a window reports, kept in order until the program reads
// them. The mouse driver of old answered a read with the state of that
// moment, so a click that went down and up between two reads of a busy
// program was lost. Here every change of the buttons, and every position the
// system reports while a button is held, waits for a read of its own: a click
// is never lost and never seen twice, and a drag leaves a report at each
// position it passed.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/display.h"

struct PointerReports {
    RawMouse now{0, 0, 0};        // the pointer as the system has it now
    std::deque<RawMouse> waiting; // reports not yet read, oldest first
};

// The pointer moved to (x, y). With no button held the move only changes
// `now`: a read sees where the pointer is at that time.
void pointerMoved(PointerReports& reports, int x, int y);

// The buttons changed (bit 0 left, 1 right, 2 middle), the pointer at (x, y).
void pointerButtons(PointerReports& reports, unsigned buttons, int x, int y);

// The next report for a read that acts on clicks: the oldest waiting one, or
// the pointer as it is now when none waits.
RawMouse takePointerReport(PointerReports& reports);

// Whether reports wait for a read.
bool pointerReportsWaiting(const PointerReports& reports);

// Forgets the waiting reports: the next read gives the pointer as it is now.
void dropPointerReports(PointerReports& reports);
