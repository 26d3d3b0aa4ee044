// The flood written plainly, to check the library's faster pending table
// against: an array of 1024 (column, row) entries scanned from the start for
// every add, take and remove.
#pragma once

#include <cstdint>

#include "level/level_grid.h"
#include "ops/flood_paste.h"
#include "ops/grid_search.h"

struct PlainPending {
    std::int16_t col[FloodPendingEntries];
    std::int16_t row[FloodPendingEntries];

    void clear() {
        for (auto& c : col) c = -1;
    }
    void add(int x, int y) {
        for (int i = 0; i < FloodPendingEntries; ++i)
            if (col[i] == -1) {
                col[i] = static_cast<std::int16_t>(x);
                row[i] = static_cast<std::int16_t>(y);
                return;
            }
    }
    bool first(int& x, int& y) const {
        for (int i = 0; i < FloodPendingEntries; ++i)
            if (col[i] != -1) {
                x = col[i];
                y = row[i];
                return true;
            }
        return false;
    }
    void remove(int x, int y) {
        for (int i = 0; i < FloodPendingEntries; ++i)
            if (col[i] == x && row[i] == y) col[i] = -1;
    }
};

// The same cells must come out of floodPaste, also when the table runs full.
inline void plainFlood(int x, int y) {
    static PlainPending pending;
    pending.clear();
    const CellCode start = getCell(x, y);
    pending.add(x, y);
    int cx = 0;
    int cy = 0;
    while (pending.first(cx, cy)) {
        if (getCell(cx, cy) == start) {
            CellCode d = getPatternCell(cx % patternSize.width, cy % patternSize.height);
            if (d == start) d = FloodMarkCode;
            setCell(cx, cy, d);
            if (cx < 127 && getCell(cx + 1, cy) == start) pending.add(cx + 1, cy);
            if (cy > 0 && getCell(cx, cy - 1) == start) pending.add(cx, cy - 1);
            if (cx > 0 && getCell(cx - 1, cy) == start) pending.add(cx - 1, cy);
            if (cy < 89 && getCell(cx, cy + 1) == start) pending.add(cx, cy + 1);
        }
        pending.remove(cx, cy);
    }
    replaceCode(FloodMarkCode, start);
}
