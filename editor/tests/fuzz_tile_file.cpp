// Any bytes as "orvandel.dat": the editor starts exactly when the file holds
// a whole tile image file, and then every picture it draws, on the map and
// cut off at the screen's edges, is the picture the tile tools read from the
// same record. The two readers were written apart, so each checks the other.
// The size words of a record are not looked at by the editor, so the tools
// read each record with them set right.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/map_view.h"
#include "editor/startup.h"
#include "level/level_grid.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/fuzz_scratch.h"
#include "tools/tilesheet/tile_records.h"

namespace {

TilePicture expectedPicture(const std::uint8_t* record) {
    std::uint8_t fixed[TileRecordBytes];
    std::memcpy(fixed, record, TileRecordBytes);
    fixed[0] = fixed[2] = TileSide - 1;
    fixed[1] = fixed[3] = 0;
    TilePicture picture;
    if (decodeTileRecord(fixed, picture) != 0) std::abort();
    return picture;
}

// The part of the picture that lies on the screen, drawn at (x, y).
bool screenShows(int x, int y, const TilePicture& picture) {
    for (int row = 0; row < TileSide; ++row)
        for (int col = 0; col < TileSide; ++col) {
            const int px = x + col, py = y + row;
            if (px < 0 || py < 0 || px >= ScreenWidth || py >= ScreenHeight) continue;
            if (framebuffer[py][px] != picture.at(col, row)) return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string pattern = makeFuzzScratch("fuzz-tiles");
    std::filesystem::current_path(pattern);
    std::freopen("/dev/null", "w", stdout);
    setDataDirectory(pattern + "/no-installed-data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream("orvandel.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    headlessReset();
    const int result = initEditor();
    if (result != (size >= std::size_t(TileFileBytes) ? 0 : 1)) std::abort();
    if (result == 0) {
        // Every picture on the map: cell (x, y) holds picture (y * 128 + x) mod 475.
        for (int i = 0; i < LevelCells; ++i)
            activeGrid->cells[i] = cellCodeOf(static_cast<TileIndex>(i % TileFileCount));
        redrawView(RedrawAll);
        for (int r = 0; r < 29; ++r)
            for (int c = 0; c < 40; ++c) {
                const int tile = (r * LevelCols + c) % TileFileCount;
                if (!screenShows(c * 16, 16 + r * 16, expectedPicture(data + tile * 134)))
                    std::abort();
            }
        // Pictures cut off by each edge of the screen.
        const int tile = data[0] % TileFileCount;
        const TilePicture picture = expectedPicture(data + tile * 134);
        for (auto [x, y] : {std::pair{-9, -3}, {633, 100}, {200, 471}, {-15, 479}}) {
            drawTile(x, y, cellCodeOf(static_cast<TileIndex>(tile)));
            if (!screenShows(x, y, picture)) std::abort();
        }
    }
    shutDownEditor();
    return 0;
}
