#include "ops/flood_paste.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "level/level_grid.h"
#include "level/ui_hooks.h"

namespace {

// The pending table behaves as a plain array of 1024 (column, row) entries
// where adds take the lowest free entry and the flood always takes the lowest
// occupied one; that order decides which cells a full table leaves unfilled.
// Here occupancy is a bit set, scanned a word at a time, and each cell keeps
// a chain of the entries holding it, so removing a cell (and its duplicates)
// does not scan the table. The entries chosen are exactly the array's.
constexpr int PendingWords = FloodPendingEntries / 64;
constexpr std::int16_t NoEntry = -1;

std::uint64_t occupied[PendingWords];
std::int16_t entryCell[FloodPendingEntries]; // cell index y * 128 + x
std::int16_t nextEntryOfCell[FloodPendingEntries];
std::int16_t firstEntryOfCell[LevelCells];

// Filled cells that hold the mark, so that only they go back to the start
// code: cells elsewhere that happen to hold the mark's value keep it.
std::uint64_t markedCells[LevelCells / 64];

} // namespace

void clearPending() {
    std::memset(occupied, 0, sizeof occupied);
    std::fill(std::begin(firstEntryOfCell), std::end(firstEntryOfCell), NoEntry);
}

int addPending(int x, int y) {
    for (int w = 0; w < PendingWords; ++w) {
        if (occupied[w] == ~std::uint64_t{0}) continue;
        const int bit = std::countr_one(occupied[w]);
        occupied[w] |= std::uint64_t{1} << bit;
        const int entry = w * 64 + bit;
        const int cell = y * LevelCols + x;
        entryCell[entry] = static_cast<std::int16_t>(cell);
        nextEntryOfCell[entry] = firstEntryOfCell[cell];
        firstEntryOfCell[cell] = static_cast<std::int16_t>(entry);
        return 1;
    }
    return 0;
}

int firstPending(int& x, int& y) {
    for (int w = 0; w < PendingWords; ++w) {
        if (occupied[w] == 0) continue;
        const int cell = entryCell[w * 64 + std::countr_zero(occupied[w])];
        x = cell % LevelCols;
        y = cell / LevelCols;
        return 1;
    }
    return 0;
}

void removePending(int x, int y) {
    const int cell = y * LevelCols + x;
    for (int entry = firstEntryOfCell[cell]; entry != NoEntry; entry = nextEntryOfCell[entry])
        occupied[entry / 64] &= ~(std::uint64_t{1} << (entry % 64));
    firstEntryOfCell[cell] = NoEntry;
}

void floodPaste(int x, int y) {
    // The table keeps cells by their place in the grid; nothing outside it
    // can be flooded.
    if (!insideGrid(x, y)) return;
    const CellCode start = getCell(x, y);
    // A start cell holding the mark could never be told from a filled one.
    if (start == FloodMarkCode) return;
    uiHooks.showMessage("Flooding...");
    clearPending();
    std::memset(markedCells, 0, sizeof markedCells);
    const int width = patternSize.width;
    const int height = patternSize.height;
    addPending(x, y);
    int cx = 0;
    int cy = 0;
    while (firstPending(cx, cy)) {
        if (getCell(cx, cy) == start) {
            CellCode d = getPatternCell(cx % width, cy % height);
            if (d == start) {
                d = FloodMarkCode;
                const int cell = cy * LevelCols + cx;
                markedCells[cell / 64] |= std::uint64_t{1} << (cell % 64);
            }
            setCell(cx, cy, d);
            // A full table drops the neighbour without a word.
            if (cx < LevelCols - 1 && getCell(cx + 1, cy) == start) addPending(cx + 1, cy);
            if (cy > 0 && getCell(cx, cy - 1) == start) addPending(cx, cy - 1);
            if (cx > 0 && getCell(cx - 1, cy) == start) addPending(cx - 1, cy);
            if (cy < LevelRows - 1 && getCell(cx, cy + 1) == start) addPending(cx, cy + 1);
        }
        removePending(cx, cy);
    }
    for (int w = 0; w < LevelCells / 64; ++w)
        for (std::uint64_t bits = markedCells[w]; bits != 0; bits &= bits - 1)
            activeGrid->cells[w * 64 + std::countr_zero(bits)] = start;
    uiHooks.clearMessage();
}
