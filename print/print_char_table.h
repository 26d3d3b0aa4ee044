// The printed character of every tile picture: blanks for background,
// shaded blocks for solid tiles, code page 437 symbols for active objects.
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

// Indexed by TileIndex 0..474.
extern const std::uint8_t printCharTable[TileCount];

// The byte printed for a cell code (through tileIndexOf).
std::uint8_t printCharOf(CellCode code);
