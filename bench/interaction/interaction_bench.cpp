#include <benchmark/benchmark.h>

#include "bench/support/headless_editor.h"
#include "editor/menus.h"
#include "editor/patterns.h"
#include "editor/viewport.h"
#include "level/level_grid.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "print/map_print.h"

namespace {

using Editor = HeadlessEditor;

// A drag stamps on every pass: the pattern the size of the view, and the
// whole level, half of it hanging over the edge.
void stamp(benchmark::State& state) {
    Editor editor;
    const int size = static_cast<int>(state.range(0));
    capturePattern(0, 0, size - 1, size * 90 / 128 - 1);
    for (auto _ : state) {
        stampPattern(64, 45);
        benchmark::DoNotOptimize(workLevel->cells[LevelCells - 1]);
    }
}
BENCHMARK(stamp)->Arg(40)->Arg(128);

// One blink of the selection frame, shown and erased, around the whole
// view; the 5 ms wait runs on the fake clock.
void rubberBand(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) drawRubberBand(0, 0, 39, 28);
}
BENCHMARK(rubberBand);

// The File menu drawn, answered by its hotkey and taken away again.
void fileMenuOpenClose(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        headlessPushKey('n');
        benchmark::DoNotOptimize(fileMenu());
    }
}
BENCHMARK(fileMenuOpenClose);

void mapPrint(benchmark::State& state) {
    Editor editor;
    fillGrid(0x2A80);
    const LocalDateTime when{2026, 12, 12, 16, 5, 0};
    for (auto _ : state) benchmark::DoNotOptimize(mapPrintBytes(*workLevel, "X", when, "", ""));
}
BENCHMARK(mapPrint);

} // namespace

BENCHMARK_MAIN();
