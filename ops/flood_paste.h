// Flood paste: fills the 4-connected region of equal codes around a cell with
// the pattern, repeated across the level from cell (0, 0).
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

// Written into a filled cell while the flood runs when the pattern gives it
// the start code, so that it no longer looks unfilled.
constexpr CellCode FloodMarkCode = 0x7FFF;

// Cells waiting to be examined are kept in a table of this many entries; a
// neighbour found while it is full is dropped, and so is whatever could only
// be reached through it.
constexpr int FloodPendingEntries = 1024;

// Floods from (x, y). Shows "Flooding..." while it works and clears the
// message line afterwards. A start cell outside the grid or holding
// FloodMarkCode does nothing at all.
void floodPaste(int x, int y);

// The pending table, used only by floodPaste (exposed for tests).
// Marks every entry free.
void clearPending();
// Stores (x, y) in the free entry with the lowest index and returns 1; returns
// 0 when no entry is free. (x, y) must lie inside the grid.
int addPending(int x, int y);
// The occupied entry with the lowest index: returns 1 and its cell, or 0 when
// the table is empty. The entry stays in the table.
int firstPending(int& x, int& y);
// Frees every entry holding (x, y); a cell may stand in the table more than once.
void removePending(int x, int y);
