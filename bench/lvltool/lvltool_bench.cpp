// lvltool against its goals, each as a ratio of one run:
//   count and diff of one level, whole process   <= 1.5 x cat of the file
//   render of one level                          <= 20 ms
//   mirror of 1000 levels in one call, into -d   <= 0.5 x 1000 lvlpack runs
// The machine may be busy; for steadier figures run it as
//   lvltool_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and the medians are compared.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/recording_reporter.h"
#include "bench/support/bench_process.h"
#include "codec/tests/level_like_data.h"
#include "level/level_grid.h"
#include "lvltool/level_picture.h"
#include "platform/environment.h"

namespace {

namespace fs = std::filesystem;
// Sets how many levels the workspace writes, how many paths the single mirror call names and how
// many lvlpack runs make one timed iteration of BM_Lvlpack1000Runs, so the mirror ratio in main
// compares like amounts of work.
constexpr int ManyLevels = 1000;

// A scratch directory with one level, a changed copy and 1000 levels.
struct Workspace {
    std::string dir;
    Workspace() {
        char pattern[] = "/tmp/orvandel-lvltool-bench-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is a writable
        // local array and not a string literal.
        dir = ::mkdtemp(pattern);
        const std::vector<std::uint8_t> levels = levelLikeData(99, ManyLevels);
        // The first LevelFileBytes of the generated buffer serve as the single level for cat,
        // count, diff and render.
        const std::vector<std::uint8_t> one(levels.begin(), levels.begin() + LevelFileBytes);
        write("level.kz1", one);
        std::vector<std::uint8_t> other = one;
        // Flipping bit 0x20 in every 97th byte (0, 97, 194, ...) gives diff changes spread evenly
        // over the whole file rather than one cluster.
        for (std::size_t i = 0; i < other.size(); i += 97) other[i] ^= 0x20;
        write("other.kz1", other);
        fs::create_directory(dir + "/many");
        // File Li gets the i-th LevelFileBytes-sized slice of the buffer, so the 1000 files hold
        // 1000 distinct levels.
        for (int i = 0; i < ManyLevels; ++i)
            write("many/L" + std::to_string(i) + ".KZ1",
                  std::vector<std::uint8_t>(levels.begin() + i * LevelFileBytes,
                                            levels.begin() + (i + 1) * LevelFileBytes));
    }
    // remove_all also takes the outputs the benchmarks leave behind, such as level.png, mirrored
    // and packed.
    ~Workspace() { fs::remove_all(dir); }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        writeBenchFile(dir + "/" + name, bytes);
    }
};

Workspace& workspace() {
    // Built on first call and kept for the program's life, so the 1000 files are written once,
    // before any timed loop, since every benchmark calls workspace() ahead of it.
    static Workspace w;
    return w;
}

// Runs a program in the workspace, standard output to /dev/null, and waits.
void run(std::vector<std::string> argv) {
    runInDirectory(workspace().dir, std::move(argv));
}

void BM_ProcessCat(benchmark::State& st) {
    workspace();
    // The cat time is the denominator of the count and diff ratios in main.
    for (auto _ : st) run({"/bin/cat", "level.kz1"});
}

void BM_ProcessCount(benchmark::State& st) {
    workspace();
    for (auto _ : st) run({LVLTOOL_PATH, "count", "level.kz1"});
}

void BM_ProcessDiff(benchmark::State& st) {
    workspace();
    for (auto _ : st) run({LVLTOOL_PATH, "diff", "level.kz1", "other.kz1"});
}

void BM_ProcessRender(benchmark::State& st) {
    workspace();
    const std::string tiles = installedDataDirectory() + "orvandel.dat";
    // A new picture each time, as cat writes a new file.
    for (auto _ : st) {
        // Removing the old picture between pauses keeps the delete out of the figure while still
        // making each render create a new file.
        st.PauseTiming();
        fs::remove(workspace().dir + "/level.png");
        st.ResumeTiming();
        run({LVLTOOL_PATH, "render", "level.kz1", "level.png", "--tiles", tiles});
    }
}

// The drawing and the PNG encoding alone, in this process.
void BM_RenderInProcess(benchmark::State& st) {
    const std::vector<std::uint8_t> level = levelLikeData(99);
    auto grid = std::make_unique<LevelGrid>();
    gridFromBytes(*grid, level.data(), LevelFileBytes);
    std::vector<std::uint8_t> tiles(TileImageBytes);
    std::FILE* f = std::fopen((installedDataDirectory() + "orvandel.dat").c_str(), "rb");
    // A missing file makes f null and short-circuits before fread; a short read skips the
    // benchmark too.
    if (!f || std::fread(tiles.data(), 1, tiles.size(), f) != tiles.size()) {
        st.SkipWithError("no built orvandel.dat");
        return;
    }
    std::fclose(f);
    std::vector<std::uint8_t> png;
    std::string error;
    for (auto _ : st) {
        // png is reused across iterations, so its storage can be kept from one encode to the next.
        encodeEgaPng(drawLevelPicture(*grid, tiles.data(), {}), png, error, 1);
        benchmark::DoNotOptimize(png.data());
    }
}

void BM_Mirror1000IntoDirectory(benchmark::State& st) {
    workspace();
    // All 1000 paths go into one argv built outside the loop, so a timed iteration costs one
    // process start.
    std::vector<std::string> argv = {LVLTOOL_PATH, "mirror", "-d", "mirrored"};
    for (int i = 0; i < ManyLevels; ++i) argv.push_back("many/L" + std::to_string(i) + ".KZ1");
    for (auto _ : st) {
        st.PauseTiming();
        // The output directory is deleted untimed, so every mirror call creates it and its files
        // anew.
        fs::remove_all(workspace().dir + "/mirrored");
        st.ResumeTiming();
        run(argv);
    }
}

void BM_Lvlpack1000Runs(benchmark::State& st) {
    workspace();
    fs::create_directory(workspace().dir + "/packed");
    for (auto _ : st) {
        st.PauseTiming();
        fs::remove_all(workspace().dir + "/packed");
        fs::create_directory(workspace().dir + "/packed");
        st.ResumeTiming();
        for (int i = 0; i < ManyLevels; ++i) {
            const std::string name = "L" + std::to_string(i) + ".KZ1";
            // One process per file: the yardstick pays 1000 process starts per iteration.
            run({LVLPACK_PATH, "many/" + name, "packed/" + name});
        }
    }
}

BENCHMARK(BM_ProcessCat)->UseRealTime();
BENCHMARK(BM_ProcessCount)->UseRealTime();
BENCHMARK(BM_ProcessDiff)->UseRealTime();
BENCHMARK(BM_ProcessRender)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mirror1000IntoDirectory)->UseRealTime()->Unit(benchmark::kMillisecond);
// Fixed at two iterations because each one starts 1000 processes; this also gives the run name
// "BM_Lvlpack1000Runs/iterations:2/real_time" that main looks up.
BENCHMARK(BM_Lvlpack1000Runs)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Seconds per iteration; with --benchmark_repetitions the medians.
    auto seconds = [&](const std::string& name) {
        // A median aggregate exists only with --benchmark_repetitions; without it the plain run is
        // used, and a benchmark filtered out yields 0.
        auto it = reporter.runs.find(name + "_median");
        if (it == reporter.runs.end()) it = reporter.runs.find(name);
        if (it == reporter.runs.end()) return 0.0;
        const benchmark::BenchmarkReporter::Run& result = it->second;
        // Total real time over iterations, e.g. 3.0 s over 2 iterations gives 1.5 s.
        return result.real_accumulated_time / static_cast<double>(result.iterations);
    };
    auto line = [](const char* what, double value, const char* goal, bool met) {
        std::printf("%-40s %8.2f   goal %-8s %s\n", what, value, goal, met ? "met" : "MISSED");
    };
    std::printf("\nFigures of this run\n");
    const double cat = seconds("BM_ProcessCat/real_time");
    // The guard keeps a filtered-out cat run from dividing by zero.
    if (cat > 0) {
        const double count = seconds("BM_ProcessCount/real_time") / cat;
        const double diff = seconds("BM_ProcessDiff/real_time") / cat;
        line("count process / cat", count, "<= 1.5", count <= 1.5);
        line("diff process / cat", diff, "<= 1.5", diff <= 1.5);
    }
    // Scaled to milliseconds for the goal, e.g. 0.012 s becomes 12 ms, which meets the 20 ms goal.
    const double render = seconds("BM_ProcessRender/real_time") * 1000;
    if (render > 0) line("render process (ms)", render, "<= 20", render <= 20);
    const double drawing = seconds("BM_RenderInProcess") * 1000;
    if (drawing > 0)
        std::printf("%-40s %8.2f   (drawing and PNG only)\n", "render in process (ms)", drawing);
    const double packs = seconds("BM_Lvlpack1000Runs/iterations:2/real_time");
    if (packs > 0) {
        // packs is the time of all 1000 lvlpack runs and the numerator one whole mirror call, e.g.
        // 0.4 s over 1.2 s gives 0.33.
        const double mirror = seconds("BM_Mirror1000IntoDirectory/real_time") / packs;
        line("mirror 1000 in one call / 1000 lvlpack", mirror, "<= 0.5", mirror <= 0.5);
    }
    benchmark::Shutdown();
    return 0;
}
