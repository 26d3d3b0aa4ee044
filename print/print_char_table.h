// The printed character of every tile picture: blanks for background,
// shaded blocks for solid tiles, code page 437 symbols for active objects.
#pragma once

#include <array>
#include <cstdint>

#include "level/cell_codes.h"

// Indexed by TileIndex 0..474.
extern const std::array<std::uint8_t, TileCount> printCharTable;

// The byte printed for a cell code (through tileIndexOf).
std::uint8_t printCharOf(CellCode code);
