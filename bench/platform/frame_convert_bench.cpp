// What showing one frame costs: turning the 640 x 480 colour numbers into
// 32-bit window pixels, against a plain copy of a frame of that size, and
// the check that tells a repainted but unchanged frame from a changed one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/graphics.h"

namespace {

constexpr std::size_t FrameBytes = ScreenWidth * ScreenHeight * 4; // 1,228,800

void fillFrame() {
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            framebuffer[y][x] = static_cast<std::uint8_t>((x / 16 + y / 16) & 15);
}

void BM_ConvertFrame(benchmark::State& state) {
    fillFrame();
    std::vector<std::uint32_t> out(ScreenWidth * ScreenHeight);
    for (auto _ : state) {
        convertFrame(out.data(), ScreenWidth, egaPalette);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BM_ConvertFrame);

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint8_t> src(FrameBytes, 7), dst(FrameBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), FrameBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

// The display compares the framebuffer with the frame it showed last.
void BM_CompareUnchangedFrame(benchmark::State& state) {
    fillFrame();
    std::vector<std::uint8_t> shown(&framebuffer[0][0], &framebuffer[0][0] + sizeof framebuffer);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memcmp(shown.data(), framebuffer, sizeof framebuffer));
}
BENCHMARK(BM_CompareUnchangedFrame);

void BM_DrawPointer(benchmark::State& state) {
    std::vector<std::uint32_t> out(ScreenWidth * ScreenHeight);
    for (auto _ : state) {
        drawPointer(out.data(), ScreenWidth, 300, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPointer);

} // namespace

BENCHMARK_MAIN();
