// Each whole-level operation on a full level. Every iteration starts from a
// fresh copy of the level, and the copy (23040 bytes) is timed with it.
#include <benchmark/benchmark.h>

#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "ops/flood_paste.h"
#include "ops/maze.h"
#include "ops/mirror_level.h"
#include "ops/object_classes.h"
#include "ops/object_ops.h"
#include "platform/random.h"

namespace {

struct Grids {
    Grids() { allocateGrids(); }
    ~Grids() { freeGrids(); }
};

// A level of background with holes of rock, one cell in `spacing`.
LevelGrid holedLevel(int spacing) {
    fillGrid(0x0420);
    seedRandom(17);
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x)
            if (spacing > 0 && randomMod(spacing) == 0) setCell(x, y, 0x2A80);
    return *activeGrid;
}

void floodOver(benchmark::State& state, int spacing) {
    Grids grids;
    const LevelGrid level = holedLevel(spacing);
    patternSize = {3, 2};
    for (int i = 0; i < 6; ++i) setPatternCell(i % 3, i / 3, static_cast<CellCode>(0x1180 + i));
    for (auto _ : state) {
        *activeGrid = level;
        floodPaste(64, 45);
        benchmark::DoNotOptimize(activeGrid->cells[0]);
    }
}

void BM_FloodWholeLevel(benchmark::State& state) {
    floodOver(state, 0);
}
// One hole in fifty: the pending table's worst case, it runs full.
void BM_FloodScatteredHoles(benchmark::State& state) {
    floodOver(state, 50);
}

// A busy level: backgrounds, solids, handed tiles and objects.
LevelGrid mixedLevel() {
    seedRandom(5);
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) {
            const int r = randomMod(10);
            CellCode code = 0x0420;
            if (r < 2)
                code = objectClassCodes[randomMod(ObjectClassCodeCount)];
            else if (r < 3)
                code = 0x2A80;
            else if (r < 4)
                code = static_cast<CellCode>(0x2300 + 0x20 * randomMod(6));
            else if (r < 5)
                code = static_cast<CellCode>(0x3000 + randomMod(0x5B));
            else if (r < 6)
                code = 0x0700;
            setCell(x, y, code);
        }
    return *activeGrid;
}

void BM_Mirror(benchmark::State& state) {
    Grids grids;
    const LevelGrid level = mixedLevel();
    for (auto _ : state) {
        *activeGrid = level;
        mirrorLevel();
        benchmark::DoNotOptimize(activeGrid->cells[0]);
    }
}

void BM_GenerateMaze(benchmark::State& state) {
    Grids grids;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        seedRandom(seed++);
        generateMaze(1);
        benchmark::DoNotOptimize(activeGrid->cells[0]);
    }
}

void BM_Scramble100(benchmark::State& state) {
    Grids grids;
    const LevelGrid level = mixedLevel();
    // "Everything", then "100%".
    uiHooks.popupMenu = [](int, int, const char* const*, int count) { return count == 4 ? 4 : 1; };
    seedRandom(9);
    for (auto _ : state) {
        *activeGrid = level;
        scrambleObjects();
        benchmark::DoNotOptimize(activeGrid->cells[0]);
    }
    resetUiHooks();
}

} // namespace

BENCHMARK(BM_FloodWholeLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodScatteredHoles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mirror)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateMaze)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scramble100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
