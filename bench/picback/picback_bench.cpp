// How long picback takes on a full-screen 320 × 200 picture, as a whole
// process, beside cp copying the same file: the goal is at most twice cp's
// time. The in-process conversion is measured too, to see what the process
// start costs on its own.
//
//     build/bench/picback_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "picback/backdrop.h"
#include "picback/pcx_loader.h"
#include "tests/support/test_files.h"

namespace {

// A 16-colour 320 × 200 PCX file: 40 bytes per plane line, run-length coded
// one plane line at a time the way paint programs write them, with a mix of
// flat stretches (runs) and busy ones (single bytes).
Bytes makeScreenPcx() {
    Bytes file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 1;
    file[8] = 319 & 0xFF;
    file[9] = 319 >> 8;
    file[10] = 199;
    file[65] = 4;
    file[66] = 40;
    unsigned seed = 1;
    for (int y = 0; y < 200; ++y)
        for (int plane = 0; plane < 4; ++plane) {
            std::uint8_t line[40];
            for (int x = 0; x < 40; ++x) {
                seed = seed * 1103515245u + 12345u;
                line[x] = (x / 8 + y / 16 + plane) % 3 == 0 ? (seed >> 16) & 0xFF : 0x0F * plane;
            }
            for (int x = 0; x < 40;) {
                int n = 1;
                while (x + n < 40 && n < 63 && line[x + n] == line[x]) ++n;
                if (n > 1 || (line[x] & 0xC0) == 0xC0) file.push_back(0xC0 | n);
                file.push_back(line[x]);
                x += n;
            }
        }
    return file;
}

struct BenchDir {
    ScratchDir dir;
    BenchDir() { writeFile("screen.pcx", makeScreenPcx()); }
};

// Output either beside the input on the scratch disk, or in a memory file
// system, where flushing a file to disk costs nothing; the difference between
// the two is the price of writing the backdrop durably.
std::string outputDir(benchmark::State& state, const char* dir) {
    if (*dir && !fileExists(dir)) state.SkipWithError("no such directory");
    return *dir ? std::string(dir) + "/orvandel-bench-" + std::to_string(::getpid()) + "-" : "";
}

// Replacing an existing file, as a modder redoing a backdrop does, or making
// a new one each time (the old one is removed outside the timing).
enum class Output { Replace, New };

void timeProcess(benchmark::State& state, const std::vector<std::string>& argv,
                 const std::string& out, Output output) {
    for (auto _ : state) {
        if (output == Output::New) {
            state.PauseTiming();
            std::remove(out.c_str());
            state.ResumeTiming();
        }
        RunResult run = runProgram(argv);
        if (run.status != 0 || !run.output.empty()) state.SkipWithError("the command failed");
    }
    std::remove(out.c_str());
}

void BM_PicbackProcess(benchmark::State& state, const char* dir, Output output) {
    BenchDir bench;
    std::string out = outputDir(state, dir) + "SCREEN.KZ1";
    timeProcess(state, {PICBACK_PROGRAM, "screen.pcx", out}, out, output);
}

void BM_CopyProcess(benchmark::State& state, const char* dir, Output output) {
    BenchDir bench;
    std::string out = outputDir(state, dir) + "copy.pcx";
    timeProcess(state, {"/bin/cp", "screen.pcx", out}, out, output);
}

// cp leaves the copy in the page cache, while picback flushes a replaced
// backdrop to disk before renaming it into place; dd with conv=fsync copies
// and flushes in one process, the like-for-like yardstick for that case.
void BM_DurableCopyProcess(benchmark::State& state, const char* dir, Output output) {
    BenchDir bench;
    std::string out = outputDir(state, dir) + "copy.pcx";
    timeProcess(state, {"/bin/dd", "if=screen.pcx", "of=" + out, "conv=fsync", "status=none"}, out,
                output);
}

#define PROCESS_BENCHMARK(function, name, dir, output)                                             \
    BENCHMARK_CAPTURE(function, name, dir, output)->UseRealTime()->Unit(benchmark::kMicrosecond)

PROCESS_BENCHMARK(BM_PicbackProcess, disk_replace, "", Output::Replace);
PROCESS_BENCHMARK(BM_CopyProcess, disk_replace, "", Output::Replace);
PROCESS_BENCHMARK(BM_DurableCopyProcess, disk_replace, "", Output::Replace);
PROCESS_BENCHMARK(BM_PicbackProcess, disk_new, "", Output::New);
PROCESS_BENCHMARK(BM_CopyProcess, disk_new, "", Output::New);
PROCESS_BENCHMARK(BM_PicbackProcess, tmpfs_replace, "/dev/shm", Output::Replace);
PROCESS_BENCHMARK(BM_CopyProcess, tmpfs_replace, "/dev/shm", Output::Replace);

void BM_ConvertInProcess(benchmark::State& state) {
    BenchDir dir;
    static Frame frame;
    static BackdropImage image;
    for (auto _ : state) {
        clearFrame(frame);
        if (loadPcxPicture("screen.pcx", frame) != 0) state.SkipWithError("load failed");
        cutBackdropTiles(frame, image);
        if (writeBackdropFile("SCREEN.KZ1", image) != 0) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_ConvertInProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_DecodeAndCut(benchmark::State& state) {
    BenchDir dir;
    Bytes pcx = makeScreenPcx();
    static Frame frame;
    static BackdropImage image;
    for (auto _ : state) {
        std::FILE* file = fmemopen(pcx.data(), pcx.size(), "rb");
        clearFrame(frame);
        loadPcxFrom(file, frame);
        std::fclose(file);
        cutBackdropTiles(frame, image);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_DecodeAndCut)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
