// Mirror level: the level turned left to right, with the tiles and objects
// that have a handed partner exchanged for it and some objects moved back
// against the walls they belong to.
#pragma once

#include "level/cell_codes.h"

// Flips activeGrid left to right, then runs the stages "Fixing Background...",
// "Fixing Solids...", "Fixing Actives...", "Fixing Ext Floors..." and
// "Active Shuffle...", each announced on the message line and cleared after.
void mirrorLevel();

// One pass over activeGrid: cells holding a become b and, unless oneWay,
// cells holding b become a. Each cell is looked at once.
void swapCodes(CellCode a, CellCode b, bool oneWay);
