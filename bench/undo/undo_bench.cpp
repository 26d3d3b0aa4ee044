// Undo and redo of the heaviest steps with the map redraw that follows them,
// the cost a recorded stamp adds, and the memory of 1000 stamp steps.
// Goals: a heavy undo or redo with its redraw within 2 ms, recording a stamp
// within 5 us, 1000 stamp steps within 1 MiB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/support/headless_editor.h"
#include "editor/edit_history.h"
#include "editor/map_view.h"
#include "editor/patterns.h"
#include "editor/viewport.h"
#include "level/level_grid.h"
#include "ops/flood_paste.h"
#include "ops/maze.h"
#include "ops/mirror_level.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"
#include "platform/random.h"

namespace {

// Each history starts empty and is emptied again at the end.
struct Editor : HeadlessEditor {
    Editor() {
        resetEditHistory();
        seedRandom(5);
    }
    ~Editor() { resetEditHistory(); }
};

// A level with something in every cell, so a mirror moves them all.
void fillVaried() {
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x)
            setCell(x, y,
                    static_cast<CellCode>(((x * 7 + y * 3) % 24) * 32 + (x == 5 ? 0x3000 : 0)));
}

enum Heavy { Maze, Mirror, FloodAll };

// One iteration takes the step back, the next forward again: each is one
// undo or redo with the whole map redrawn.
void undoHeavyStep(benchmark::State& state) {
    Editor editor;
    if (state.range(1)) toggleZoom();
    fillVaried();
    beginEdit();
    switch (state.range(0)) {
    case Maze:
        generateMaze(1);
        break;
    case Mirror:
        mirrorLevel();
        break;
    default:
        fillGrid(0);
        setPatternCell(0, 0, 0x1800);
        floodPaste(64, 45);
        break;
    }
    endEdit();
    state.counters["step_bytes"] = static_cast<double>(editHistoryBytes(0));
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? undoEdit() : redoEdit());
        redrawView(RedrawMap);
        back = !back;
    }
}
BENCHMARK(undoHeavyStep)
    ->ArgNames({"step", "zoomed_out"})
    ->ArgsProduct({{Maze, Mirror, FloodAll}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A click of the stamp as the main loop runs it: the edit opened, the
// pattern stamped, the edit ended and recorded. The stamp alone for scale.
void stampRecorded(benchmark::State& state, bool record) {
    Editor editor;
    const int side = static_cast<int>(state.range(0));
    patternSize = {static_cast<std::int16_t>(side), static_cast<std::int16_t>(side)};
    CellCode code = 0x0020;
    for (auto _ : state) {
        code ^= 0x0060; // every stamp changes the cells it covers
        setPatternCell(0, 0, code);
        if (record) continueDrag();
        stampPattern(40, 30);
        if (record) endEdit();
    }
}
void stampWithUndo(benchmark::State& state) {
    stampRecorded(state, true);
}
void stampAlone(benchmark::State& state) {
    stampRecorded(state, false);
}
BENCHMARK(stampWithUndo)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(stampAlone)->Arg(1)->Arg(4)->Arg(16);

// The memory 1000 stamp steps hold, as the history counts it and as the heap
// sees it, for clicks with patterns of 1 x 1, 4 x 4 and 16 x 16 cells at
// scattered places, every cell of each stamp a change.
void memoryOf1000Stamps(benchmark::State& state) {
    for (auto _ : state) {
        Editor editor;
        const int side = static_cast<int>(state.range(0));
        patternSize = {static_cast<std::int16_t>(side), static_cast<std::int16_t>(side)};
        const std::size_t heapBefore = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i) {
            for (int c = 0; c < side * side; ++c)
                setPatternCell(c % side, c / side, static_cast<CellCode>(i + 1));
            continueDrag();
            stampPattern((i * 37) % 120, (i * 11) % 85);
            endEdit();
        }
        state.counters["steps"] = static_cast<double>(editStepCount(0));
        state.counters["history_KiB"] = static_cast<double>(editHistoryBytes(0)) / 1024;
        state.counters["heap_KiB"] = static_cast<double>(mallinfo2().uordblks - heapBefore) / 1024;
    }
}
BENCHMARK(memoryOf1000Stamps)->Arg(1)->Arg(4)->Arg(16)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
