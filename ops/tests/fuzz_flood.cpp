// Floods a level made from the input and checks that the fast pending table
// leaves exactly the cells the plain table does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "level/level_grid.h"
#include "ops/flood_paste.h"
#include "ops/tests/plain_flood.h"

namespace {

// Four codes, so that regions, holes and pattern cells equal to the start
// code all turn up often.
constexpr CellCode codes[4] = {0x0420, 0x2A80, 0x0440, 0x1180};

void buildLevel(const std::uint8_t* data, std::size_t size) {
    for (int i = 0; i < LevelCells; ++i) {
        const std::size_t byte = static_cast<std::size_t>(i) / 4;
        const int bits = byte < size ? data[byte] >> (2 * (i % 4)) & 3 : 0;
        activeGrid->cells[i] = codes[bits];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!workLevel && allocateGrids() != 0) return 0;
    if (size < 8) return 0;
    const int x = data[0] % LevelCols;
    const int y = data[1] % LevelRows;
    patternSize = {static_cast<std::int16_t>(data[2] % 4 + 1),
                   static_cast<std::int16_t>(data[3] % 4 + 1)};
    // Pattern cell (i, j) takes two bits of bytes 4..7.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) setPatternCell(i, j, codes[data[4 + j] >> (2 * i) & 3]);
    data += 8;
    size -= 8;

    buildLevel(data, size);
    floodPaste(x, y);
    static LevelGrid fast;
    fast = *activeGrid;
    buildLevel(data, size);
    plainFlood(x, y);
    for (int i = 0; i < LevelCells; ++i)
        if (fast.cells[i] != activeGrid->cells[i]) std::abort();
    return 0;
}
