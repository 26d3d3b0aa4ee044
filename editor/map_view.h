// The editor's screen: the top bar with its fields, and the map area that
// shows activeGrid as tile pictures or, zoomed out, as coloured blocks.
#pragma once

#include <cstdint>

#include "editor/map_cells.h"

// What redrawView draws.
enum RedrawKind : int {
    RedrawNone = 0,
    RedrawAll = 1,         // the top bar, then every visible cell
    RedrawMap = 3,         // every visible cell
    RedrawPointerCell = 4, // the screen cell (cellCol, cellRow) of mouseState
};

// Draws what the kind names, with the pointer hidden meanwhile (kind 0 does
// nothing, not even hide the pointer).
void redrawView(int kind);

// The raised bar with the menu titles, the file-name field with the name of
// the current screen, and freshly drawn status fields.
void drawTopBar();

// The sunken file-name field showing the given text (also the name being
// typed during file-name entry).
void drawFileNameField(const char* name);

// Redraws the position and cell-code fields when the cell under the pointer
// or its code changed since they were last drawn. Does nothing (does not even
// read the mouse) when both fields are switched off, and keeps the old values
// while the pointer is on the top bar. Called on every pass of the main loop.
void updateStatusFields();

// Forgets what the status fields show, so the next update draws both.
void forgetStatusFields();

// Switches between the normal and the zoomed-out view. Zooming in centres the
// view on the cell under the pointer (as near as the level's edges allow);
// both directions release the pointer range to the whole screen above
// mapBottom. Returns 1; the caller redraws the map.
int toggleZoom();
