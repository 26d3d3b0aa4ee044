/*
 * Owns the editor's four heap blocks and the cell accessors over them. allocateGrids gets them
 * zeroed and points activeGrid at workLevel. getCell, setCell and fillGrid then act on whichever
 * grid activeGrid names, and the pattern accessors on patternBuffer. gridToBytes and gridFromBytes
 * convert between a grid and its little-endian file form.
 */
#include "level/level_grid.h"

#include <cstdlib>
#include <cstring>
#include <new>

LevelGrid* workLevel = nullptr;
LevelGrid* libraryLevel = nullptr;
LevelGrid* patternBuffer = nullptr;
std::uint8_t* tileImageBuffer = nullptr;
LevelGrid* activeGrid = nullptr;
std::int16_t currentScreen = 0;
PatternSize patternSize = {1, 1};
// Negative means no limit; a count n above zero lets n more blocks succeed, and every block after
// that fails.
int allocationBlocksAllowed = -1;

namespace {

// One zeroed block, or null when the test limit says the memory is gone.
void* obtainBlock(std::size_t bytes) {
    if (allocationBlocksAllowed == 0) return nullptr;
    if (allocationBlocksAllowed > 0) --allocationBlocksAllowed;
    return std::calloc(1, bytes);
}

} // namespace

int allocateGrids() {
    workLevel = static_cast<LevelGrid*>(obtainBlock(sizeof(LevelGrid)));
    // On a failure the blocks already obtained stay assigned; freeGrids releases them, and freeing
    // the null ones does nothing.
    if (!workLevel) return 1;
    libraryLevel = static_cast<LevelGrid*>(obtainBlock(sizeof(LevelGrid)));
    if (!libraryLevel) return 1;
    patternBuffer = static_cast<LevelGrid*>(obtainBlock(sizeof(LevelGrid)));
    if (!patternBuffer) return 1;
    tileImageBuffer = static_cast<std::uint8_t*>(obtainBlock(TileImageBytes));
    if (!tileImageBuffer) return 1;
    activeGrid = workLevel;
    return 0;
}

void freeGrids() {
    std::free(workLevel);
    std::free(libraryLevel);
    std::free(patternBuffer);
    std::free(tileImageBuffer);
    // Resets every pointer to null, so a later allocateGrids starts afresh; activeGrid is cleared
    // too, because it pointed at one of the freed grids.
    workLevel = libraryLevel = patternBuffer = activeGrid = nullptr;
    tileImageBuffer = nullptr;
}

CellCode getCell(int x, int y) { return gridCell(*activeGrid, x, y); }
void setCell(int x, int y, CellCode code) { setGridCell(*activeGrid, x, y, code); }
CellCode getPatternCell(int x, int y) { return gridCell(*patternBuffer, x, y); }
void setPatternCell(int x, int y, CellCode code) { setGridCell(*patternBuffer, x, y, code); }

void fillGrid(CellCode code) {
    for (CellCode& cell : activeGrid->cells) cell = code;
}

void resetPattern() {
    patternSize = {1, 1};
    setPatternCell(0, 0, 0);
}

void gridToBytes(const LevelGrid& grid, std::uint8_t* bytes) {
    for (int i = 0; i < LevelCells; ++i) {
        // Low byte first: code 0x2A80 is written as the bytes 0x80, 0x2A.
        bytes[2 * i] = static_cast<std::uint8_t>(grid.cells[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(grid.cells[i] >> 8);
    }
}

void gridFromBytes(LevelGrid& grid, const std::uint8_t* bytes, int count) {
    // Bytes beyond one grid are ignored, so every write stays inside cells.
    if (count > LevelFileBytes) count = LevelFileBytes;
    for (int i = 0; i + 1 < count; i += 2)
        grid.cells[i / 2] = static_cast<CellCode>(bytes[i] | bytes[i + 1] << 8);
    // An odd count leaves one byte, which replaces only the low byte of the next cell and keeps
    // its high byte. With count 5, cells 0 and 1 are set, and cell 2 takes bytes[4] as its low
    // byte.
    if (count % 2) {
        CellCode& last = grid.cells[count / 2];
        last = static_cast<CellCode>((last & 0xFF00) | bytes[count - 1]);
    }
}
