// The editor's drawing and main loop, on the headless backend. The figures
// to compare: a full redraw plus its conversion to 32-bit window pixels
// against a plain copy of such a frame (Memcpy32BitFrame), one idle pass of
// the main loop, a 10 x 10 stamp with its redraw, and start-up to the first
// drawn frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/main_loop.h"
#include "editor/map_view.h"
#include "editor/patterns.h"
#include "editor/startup.h"
#include "editor/viewport.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/frame_convert.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

// A tile file of varied pictures, so no drawing path can take a shortcut.
void writeTileFile(const char* path) {
    std::vector<unsigned char> file(TileImageBytes, 0);
    for (int tile = 0; tile < TileCount; ++tile) {
        std::size_t base = static_cast<std::size_t>(tile) * 134;
        file[base] = 15;
        file[base + 2] = 15;
        for (int i = 4; i < 132; ++i)
            file[base + i] = static_cast<unsigned char>(tile * 31 + i * 7);
    }
    std::FILE* out = std::fopen(path, "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
}

// A started editor in a scratch directory with a level of every kind of cell.
struct Editor {
    std::string dir;
    Editor() {
        char pattern[] = "/tmp/orvandel-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
        if (::chdir(dir.c_str()) != 0) std::abort();
        writeTileFile("orvandel.dat");
        headlessReset();
        headlessSetIdleLimit(~0ull);
        setDataDirectory(dir + "/none");
        if (initEditor() != 0) std::abort();
        for (int i = 0; i < LevelCells; ++i)
            workLevel->cells[i] = static_cast<CellCode>((i * 2654435761u >> 7) % 0x3060);
        redrawView(RedrawAll);
    }
    ~Editor() {
        editorStarted = 0; // no goodbye among the figures
        shutDownEditor();
        std::remove((dir + "/orvandel.dat").c_str());
        ::chdir("/");
        ::rmdir(dir.c_str());
    }
};

std::vector<std::uint32_t> window(ScreenWidth* ScreenHeight);

void Memcpy32BitFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(ScreenWidth * ScreenHeight, 0x00AAAAAA);
    for (auto _ : state) {
        std::memcpy(window.data(), from.data(), window.size() * 4);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * window.size() * 4);
}
BENCHMARK(Memcpy32BitFrame);

// The map area redrawn (kind 3) and the frame turned into window pixels.
void RedrawAndConvert(benchmark::State& state, bool zoomed, bool grid, bool convert) {
    Editor editor;
    settings.EditGrid = grid;
    if (zoomed) toggleZoom();
    for (auto _ : state) {
        redrawView(RedrawMap);
        if (convert) convertFrame(window.data(), ScreenWidth, egaPalette);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(RedrawAndConvert, normal, false, false, true);
BENCHMARK_CAPTURE(RedrawAndConvert, zoomed_out, true, false, true);
BENCHMARK_CAPTURE(RedrawAndConvert, normal_grid, false, true, true);
BENCHMARK_CAPTURE(RedrawAndConvert, zoomed_out_grid, true, true, true);
BENCHMARK_CAPTURE(RedrawAndConvert, normal_redraw_only, false, false, false);
BENCHMARK_CAPTURE(RedrawAndConvert, zoomed_out_redraw_only, true, false, false);

void ConvertOnly(benchmark::State& state) {
    for (auto _ : state) {
        convertFrame(window.data(), ScreenWidth, egaPalette);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ConvertOnly);

// One pass with no key and the pointer resting over the map.
void IdleMainLoopPass(benchmark::State& state) {
    Editor editor;
    headlessQueueMouse(300, 200, 0);
    MainLoopState loop = initialLoopState();
    for (auto _ : state) mainLoopPass(loop);
}
BENCHMARK(IdleMainLoopPass);

// The primary button held over the map with a 10 x 10 pattern: every pass
// stamps it and redraws the stamped cells.
void Stamp10x10Pass(benchmark::State& state) {
    Editor editor;
    capturePattern(0, 0, 9, 9);
    MainLoopState loop = initialLoopState();
    headlessQueueMouse(300, 200, 1);
    for (auto _ : state) mainLoopPass(loop);
}
BENCHMARK(Stamp10x10Pass);

// From program start to the first frame drawn: the checks, the blocks, the
// tile file, graphics, the start levels and the whole screen; then quit.
void StartUpToFirstFrame(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editorStarted = 0;
        shutDownEditor();
        headlessReset();
        headlessSetIdleLimit(~0ull);
        headlessPushKey(-45); // Alt+X: the loop ends in its first pass
        if (initEditor() != 0) std::abort();
        loadStartLevels();
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
