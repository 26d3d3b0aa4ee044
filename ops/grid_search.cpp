#include "ops/grid_search.h"

#include "level/level_grid.h"

void replaceCode(CellCode searchCode, CellCode newCode) {
    for (CellCode& cell : activeGrid->cells)
        if (cell == searchCode) cell = newCode;
}

void pasteOverCode(CellCode searchCode) {
    const int width = patternSize.width;
    const int height = patternSize.height;
    CellCode* cell = activeGrid->cells;
    for (int y = 0; y < LevelRows; ++y) {
        const int py = y % height;
        for (int x = 0, px = 0; x < LevelCols; ++x, ++cell) {
            if (*cell == searchCode) *cell = getPatternCell(px, py);
            if (++px == width) px = 0;
        }
    }
}

std::int16_t countCode(CellCode code) {
    std::int16_t count = 0;
    for (CellCode cell : activeGrid->cells) count += cell == code;
    return count;
}

CellCode backgroundLeftOf(int x, int y) {
    for (int n = x - 1; n >= 0; --n) {
        const CellCode e = getCell(n, y);
        // 0x1800 itself still counts as background here.
        if (e <= FirstSolidCode) return e;
        if (e < FirstObjectCode) return 0;
        // These objects stand in front of a wall, so nothing lies behind them.
        if (e == 0x3021 || (e >= 0x304C && e <= 0x304F)) return 0;
    }
    return 0;
}

void captureWholeLevel() {
    // The same copy a capture of (0, 0)-(127, 89) makes; no drawing needed.
    *patternBuffer = *activeGrid;
    patternSize = {LevelCols, LevelRows};
}
