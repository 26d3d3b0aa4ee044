// The memory tilesheet takes to read a sheet, as a whole process: the peak
// resident size of "tilesheet to-dat" on a real 400 x 304 sheet, on a 41-byte
// PNG whose text chunk claims 1.9 GB, and on an endless input. The goal is a
// few MB for each: a hostile file may cost no more than a real sheet does.
//
//     build/bench/tilesheet_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_files.h"
#include "tools/tilesheet/tests/hostile_png.h"
#include "tools/tilesheet/tile_sheet.h"

namespace {

// Peak resident size in KB of the program run on the sheet, and its status.
long peakKilobytes(const std::string& sheet, int& status) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::execl(TILESHEET_PROGRAM, TILESHEET_PROGRAM, "to-dat", sheet.c_str(), "out.dat",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_SheetPeakMemory(benchmark::State& state, const char* kind) {
    ScratchDir dir;
    std::string sheet = "sheet.png";
    if (std::string(kind) == "real") {
        std::vector<TilePicture> pictures(TileFileCount);
        for (int i = 0; i < TileFileCount; ++i)
            for (int p = 0; p < TilePixels; ++p) pictures[i].pixels[p] = (i + p / 16 + p) % 16;
        std::vector<std::uint8_t> png;
        std::string error;
        encodeEgaPng(sheetFromPictures(pictures), png, error);
        writeFile(sheet, Bytes(png.begin(), png.end()));
    } else if (std::string(kind) == "hostile") {
        auto png = hostilePng();
        writeFile(sheet, Bytes(png.begin(), png.end()));
    } else {
        sheet = "/dev/zero";
    }
    long peak = 0;
    for (auto _ : state) {
        int status = 0;
        peak = std::max(peak, peakKilobytes(sheet, status));
        bool accepted = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!WIFEXITED(status) || accepted != (std::string(kind) == "real"))
            state.SkipWithError("unexpected outcome");
    }
    state.counters["peak_KB"] = static_cast<double>(peak);
}

BENCHMARK_CAPTURE(BM_SheetPeakMemory, real_sheet, "real")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SheetPeakMemory, hostile_41_bytes, "hostile")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SheetPeakMemory, endless_input, "zero")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
