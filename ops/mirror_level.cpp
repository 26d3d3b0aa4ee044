#include "ops/mirror_level.h"

#include <algorithm>

#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "ops/grid_search.h"
#include "ops/mirror_pairs.h"

namespace {

void flipRows() {
    for (int y = 0; y < LevelRows; ++y) {
        CellCode* row = activeGrid->cells + y * LevelCols;
        std::reverse(row, row + LevelCols);
    }
}

void applyPairs(std::span<const MirrorPair> pairs) {
    for (const MirrorPair& pair : pairs) swapCodes(pair.a, pair.b, pair.oneWay);
}

void runStage(const char* message, std::span<const MirrorPair> pairs) {
    uiHooks.showMessage(message);
    applyPairs(pairs);
    uiHooks.clearMessage();
}

// The nearest solid left of column x in row y, or -1.
int solidLeftOf(int x, int y) {
    for (int n = x - 1; n >= 0; --n)
        if (isSolidCode(getCell(n, y))) return n;
    return -1;
}

// The two ext floor objects go back against the nearest solid on their left,
// which the flip has put on their far side. Objects only ever move left, so
// the scan never meets one twice.
void fixExtFloors() {
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 1; x < LevelCols; ++x) {
            if (getCell(x, y) != ExtFloorSwapCode) continue;
            const int n = solidLeftOf(x, y);
            if (n < 0) continue;
            setCell(x, y, getCell(n, y));
            setCell(n, y, ExtFloorSwapCode);
        }
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 1; x < LevelCols; ++x) {
            if (getCell(x, y) != ExtFloorMoveCode) continue;
            const int n = solidLeftOf(x, y);
            if (n < 0) continue;
            setCell(x, y, getCell(n + 1, y));
            setCell(n + 1, y, ExtFloorMoveCode);
        }
}

bool isShuffleExempt(CellCode code) {
    return std::find(shuffleExemptCodes.begin(), shuffleExemptCodes.end(), code) !=
           shuffleExemptCodes.end();
}

// An object with no background on its left (a solid, a blocking object, the
// edge, or background code 0) moves one cell right onto background; the scan
// runs right to left so that a moved object is not met again.
void shuffleActives() {
    for (int y = 0; y < LevelRows; ++y)
        for (int x = LevelCols - 2; x >= 1; --x) {
            const CellCode v = getCell(x, y);
            if (!isObjectCode(v) || isShuffleExempt(v) || backgroundLeftOf(x, y) != 0) continue;
            const CellCode right = getCell(x + 1, y);
            if (!isBackgroundCode(right)) continue;
            setCell(x, y, right);
            setCell(x + 1, y, v);
        }
}

} // namespace

void swapCodes(CellCode a, CellCode b, bool oneWay) {
    // Written without branches so that the compiler can treat many cells at
    // once; a mirror makes 63 of these passes.
    const CellCode back = oneWay ? b : a;
    for (CellCode& cell : activeGrid->cells) {
        const CellCode code = cell;
        cell = code == a ? b : code == b ? back : code;
    }
}

void mirrorLevel() {
    uiHooks.showMessage("Mirroring Level...");
    flipRows();
    uiHooks.clearMessage();
    runStage("Fixing Background...", mirrorBackgroundPairs);
    runStage("Fixing Solids...", mirrorSolidPairs);
    runStage("Fixing Actives...", mirrorActivePairs);
    uiHooks.showMessage("Fixing Ext Floors...");
    fixExtFloors();
    uiHooks.clearMessage();
    uiHooks.showMessage("Active Shuffle...");
    shuffleActives();
    uiHooks.clearMessage();
}
