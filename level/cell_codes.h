// Cell codes and tile indexes: what a 16-bit level cell means.
#pragma once

#include <cstdint>

using CellCode = std::uint16_t;
using TileIndex = std::int16_t;

constexpr int LevelCols = 128;
constexpr int LevelRows = 90;
constexpr int LevelCells = LevelCols * LevelRows;  // 11520
constexpr int LevelFileBytes = LevelCells * 2;     // 23040

// Every read outside a grid sees this code (plain rock), so neighbourhood
// tests at the border find a wall beyond the edge.
constexpr CellCode OutsideCode = 0x2A80;

// Codes below this are tiles; from here on they are active objects.
constexpr CellCode FirstObjectCode = 0x3000;
// Tiles below this are background; from here up to the objects, solid.
constexpr CellCode FirstSolidCode = 0x1800;

constexpr TileIndex TileCount = 475;
constexpr TileIndex FirstObjectTile = 384;
constexpr TileIndex LastTile = 474;

// The picture of a code: tile codes ignore their low 5 bits, object codes
// look only at their low byte; indexes past the last picture show the last.
TileIndex tileIndexOf(CellCode code);

// The canonical code of a picture.
CellCode cellCodeOf(TileIndex index);

inline bool isObjectCode(CellCode code) { return code >= FirstObjectCode; }
inline bool isSolidCode(CellCode code) { return code >= FirstSolidCode && code < FirstObjectCode; }
inline bool isBackgroundCode(CellCode code) { return code < FirstSolidCode; }
