// Whole-grid searches of the Edit menu and the small helpers the other level
// operations share. All act on activeGrid and leave the pattern alone.
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

// Every cell that holds searchCode gets newCode, in one pass over the grid,
// so equal codes change nothing.
void replaceCode(CellCode searchCode, CellCode newCode);

// Every cell that holds searchCode gets the pattern cell lying over it when
// the pattern is repeated across the level from cell (0, 0). One pass: a cell
// that receives searchCode from the pattern is not looked at again.
void pasteOverCode(CellCode searchCode);

// The number of cells of activeGrid holding the code (0..11520).
std::int16_t countCode(CellCode code);

// The background code nearest to the left of (x, y) in row y, looking past
// ordinary objects; 0 when a solid, a blocking object (0x3021, 0x304C..0x304F)
// or the left edge comes first. Counts 0x1800 as background. y must be 0..89.
CellCode backgroundLeftOf(int x, int y);

// Copies the whole of activeGrid into patternBuffer and makes the pattern
// 128 x 90: the effect of capturing the full level, without its drawing.
void captureWholeLevel();
