// The three level grids the editor keeps, the pattern and the bounds-checked
// cell operations every other part reads and writes cells through.
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

// 90 rows of 128 cells, row-major: cell (x, y) is cells[y * 128 + x].
struct LevelGrid {
    CellCode cells[LevelCells];
};

struct PatternSize {
    std::int16_t width;   // 1..128
    std::int16_t height;  // 1..90
};

constexpr int TileImageBytes = 63650;

// The four blocks owned by start-up; null until allocateGrids obtains them.
extern LevelGrid* workLevel;
extern LevelGrid* libraryLevel;
extern LevelGrid* patternBuffer;
extern std::uint8_t* tileImageBuffer;

// The grid that cell access, loading, saving and every whole-level operation
// act on: workLevel or libraryLevel, never the pattern.
extern LevelGrid* activeGrid;
// 0 = work screen, 1 = library screen.
extern std::int16_t currentScreen;
extern PatternSize patternSize;

// Allocates the work, library and pattern grids and the tile image block, in
// that order, all zeroed. Stops at the first block not obtained and returns 1;
// the blocks obtained stay recorded for freeGrids. Returns 0 on success with
// activeGrid pointing at workLevel.
int allocateGrids();

// Frees every block that was obtained and forgets it.
void freeGrids();

// For tests of the out-of-memory path: the number of blocks allocateGrids may
// still obtain before it fails (negative means no limit).
extern int allocationBlocksAllowed;

// Cell of activeGrid; OutsideCode outside 0..127 x 0..89.
CellCode getCell(int x, int y);
// Writes a cell of activeGrid; writes outside the grid are dropped.
void setCell(int x, int y, CellCode code);
// The same two on patternBuffer; they ignore patternSize.
CellCode getPatternCell(int x, int y);
void setPatternCell(int x, int y, CellCode code);
// Writes the code into every cell of activeGrid.
void fillGrid(CellCode code);
// Pattern back to one cell of code 0; the other pattern cells stay.
void resetPattern();

// Reads and writes of any grid, with the same bounds rules.
inline bool insideGrid(int x, int y) { return x >= 0 && x < LevelCols && y >= 0 && y < LevelRows; }
inline CellCode gridCell(const LevelGrid& grid, int x, int y) {
    return insideGrid(x, y) ? grid.cells[y * LevelCols + x] : OutsideCode;
}
inline void setGridCell(LevelGrid& grid, int x, int y, CellCode code) {
    if (insideGrid(x, y)) grid.cells[y * LevelCols + x] = code;
}

// The grid as the 23040 little-endian bytes of a raw level file, and back.
void gridToBytes(const LevelGrid& grid, std::uint8_t* bytes);
// Takes count bytes (at most 23040) into the start of the grid; the cells
// past them keep their values (an odd last byte sets only the low half).
void gridFromBytes(LevelGrid& grid, const std::uint8_t* bytes, int count);
