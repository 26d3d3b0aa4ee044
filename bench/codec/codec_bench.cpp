// Codec speed against zstd -1 on level-like data, in memory and through
// streams, then the programs' whole-process time against cat and their peak
// memory on a 64 MiB file. Ends with the ratios that matter:
//   encode >= 1.5 x zstd -1 compression, decode >= 0.6 x zstd -1
//   decompression, streams >= 0.75 x memory, process time <= 1.5 x cat,
//   peak RSS < 4 MB on 64 MiB.
// The machine may be busy; for steadier ratios run it as
//   codec_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and the medians are compared.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/recording_reporter.h"
#include "bench/support/bench_process.h"
#include "codec/codec_core.h"
#include "codec/level_codec.h"
#include "codec/tests/level_like_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 64 different levels, about 1.4 MiB: bigger than the caches that would
// flatter both sides, small enough to make quickly.
const Bytes& levels() {
    static const Bytes data = levelLikeData(2024, 64);
    return data;
}

Bytes encodeAll(const Bytes& data) {
    auto state = std::make_unique<EncoderState>();
    startEncoding(*state);
    Bytes out(encodedRoom(data.size()));
    std::size_t size = encodeBlock(*state, data.data(), data.size(), out.data());
    size += finishEncoding(*state, out.data() + size);
    out.resize(size);
    return out;
}

void BM_Encode(benchmark::State& st) {
    const Bytes& data = levels();
    auto state = std::make_unique<EncoderState>();
    Bytes out(encodedRoom(data.size()));
    std::size_t size = 0;
    for (auto _ : st) {
        startEncoding(*state);
        size = encodeBlock(*state, data.data(), data.size(), out.data());
        size += finishEncoding(*state, out.data() + size);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * data.size()));
    st.counters["ratio"] = static_cast<double>(data.size()) / static_cast<double>(size);
}

void BM_Decode(benchmark::State& st) {
    const Bytes& data = levels();
    Bytes coded = encodeAll(data);
    auto state = std::make_unique<DecoderState>();
    Bytes out(data.size());
    for (auto _ : st) {
        startDecoding(*state);
        const std::uint8_t* next = coded.data();
        std::size_t made =
            decodeBlock(*state, next, coded.data() + coded.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        if (made != data.size()) st.SkipWithError("decoded size differs");
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * data.size()));
}

std::FILE* memoryStream(const Bytes& bytes) {
    return fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb");
}

// One stream function run over the input again and again, writing to
// /dev/null; the bytes counted are the level data either way.
void runStream(benchmark::State& st, const Bytes& input, std::size_t dataBytes,
               void (*code)(std::FILE*, std::FILE*)) {
    std::FILE* in = memoryStream(input);
    std::FILE* out = std::fopen("/dev/null", "wb");
    for (auto _ : st) {
        std::rewind(in);
        code(in, out);
    }
    std::fclose(in);
    std::fclose(out);
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * dataBytes));
}

void BM_EncodeStream(benchmark::State& st) {
    runStream(st, levels(), levels().size(), encodeLevel);
}

void BM_DecodeStream(benchmark::State& st) {
    runStream(st, encodeAll(levels()), levels().size(), decodeLevel);
}

void BM_ZstdCompress(benchmark::State& st) {
    const Bytes& data = levels();
    Bytes out(ZSTD_compressBound(data.size()));
    ZSTD_CCtx* context = ZSTD_createCCtx();
    std::size_t size = 0;
    for (auto _ : st) {
        size = ZSTD_compressCCtx(context, out.data(), out.size(), data.data(), data.size(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    ZSTD_freeCCtx(context);
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * data.size()));
    st.counters["ratio"] = static_cast<double>(data.size()) / static_cast<double>(size);
}

void BM_ZstdDecompress(benchmark::State& st) {
    const Bytes& data = levels();
    Bytes coded(ZSTD_compressBound(data.size()));
    coded.resize(ZSTD_compress(coded.data(), coded.size(), data.data(), data.size(), 1));
    Bytes out(data.size());
    ZSTD_DCtx* context = ZSTD_createDCtx();
    for (auto _ : st) {
        std::size_t made =
            ZSTD_decompressDCtx(context, out.data(), out.size(), coded.data(), coded.size());
        benchmark::DoNotOptimize(out.data());
        if (made != data.size()) st.SkipWithError("zstd size differs");
    }
    ZSTD_freeDCtx(context);
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * data.size()));
}

// A scratch directory holding one level, its encoded form and a 64 MiB file.
void removeOutput();

struct Workspace {
    std::string dir;
    Workspace() {
        char pattern[] = "/tmp/orvandel-codec-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
        Bytes level = levelLikeData(77);
        write("level.kz1", level);
        Bytes coded(encodedSignature, encodedSignature + EncodedSignatureBytes);
        Bytes body = encodeAll(level);
        coded.insert(coded.end(), body.begin(), body.end());
        write("level.pak", coded);
        // Big file: the 64 levels over and over.
        std::FILE* big = std::fopen((dir + "/big.raw").c_str(), "wb");
        for (std::size_t written = 0; written < 64u << 20; written += levels().size())
            std::fwrite(levels().data(), 1, levels().size(), big);
        std::fclose(big);
    }
    ~Workspace() {
        for (const char* name : {"level.kz1", "level.pak", "out", "big.raw", "big.pak", "big.out"})
            ::unlink((dir + "/" + name).c_str());
        ::rmdir(dir.c_str());
    }
    void write(const char* name, const Bytes& bytes) { writeBenchFile(dir + "/" + name, bytes); }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

void removeOutput() {
    ::unlink((workspace().dir + "/out").c_str());
}

// Runs a program in the workspace; with stdoutName, standard output goes to
// that file. Returns the child's peak resident size in KiB.
long runChild(std::vector<std::string> argv, const char* stdoutName = nullptr) {
    return runInDirectory(workspace().dir, std::move(argv), stdoutName);
}

// Each run writes a new file, as cat does below; replacing an older file
// costs one more wait for the disk, measured apart.
void BM_ProcessLvlpack(benchmark::State& st) {
    workspace();
    for (auto _ : st) {
        removeOutput();
        runChild({LVLPACK_PATH, "level.kz1", "out"});
    }
}

void BM_ProcessLvlunpak(benchmark::State& st) {
    workspace();
    for (auto _ : st) {
        removeOutput();
        runChild({LVLUNPAK_PATH, "level.pak", "out"});
    }
}

void BM_ProcessCat(benchmark::State& st) {
    workspace();
    for (auto _ : st) {
        removeOutput();
        runChild({"/bin/cat", "level.kz1"}, "out");
    }
}

void BM_ProcessLvlpackReplacing(benchmark::State& st) {
    workspace();
    for (auto _ : st) runChild({LVLPACK_PATH, "level.kz1", "out"});
}

// Peak memory, taken by a fresh, small copy of this program (see main) so that
// the pages of this big process do not count.
long peakRssKiB(const std::string& program, const char* input, const char* output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        if (::chdir(workspace().dir.c_str()) != 0) ::_exit(126);
        ::execl("/proc/self/exe", "codec_bench", "--peak-rss-of", program.c_str(), input, output,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char text[64] = {};
    ssize_t got = ::read(fds[0], text, sizeof text - 1);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return got > 0 ? std::atol(text) : -1;
}

void BM_PeakRss64MiB(benchmark::State& st) {
    workspace();
    long packKiB = 0, unpakKiB = 0;
    for (auto _ : st) {
        packKiB = peakRssKiB(LVLPACK_PATH, "big.raw", "big.pak");
        unpakKiB = peakRssKiB(LVLUNPAK_PATH, "big.pak", "big.out");
    }
    st.counters["lvlpack_KiB"] = static_cast<double>(packKiB);
    st.counters["lvlunpak_KiB"] = static_cast<double>(unpakKiB);
}

// Runs a program, waits for it and prints its peak resident size in KiB.
int reportPeakRss(char** argv) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

BENCHMARK(BM_Encode);
BENCHMARK(BM_Decode);
BENCHMARK(BM_EncodeStream);
BENCHMARK(BM_DecodeStream);
BENCHMARK(BM_ZstdCompress);
BENCHMARK(BM_ZstdDecompress);
BENCHMARK(BM_ProcessLvlpack)->UseRealTime();
BENCHMARK(BM_ProcessLvlunpak)->UseRealTime();
BENCHMARK(BM_ProcessCat)->UseRealTime();
BENCHMARK(BM_ProcessLvlpackReplacing)->UseRealTime();
BENCHMARK(BM_PeakRss64MiB)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--peak-rss-of") return reportPeakRss(argv + 2);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With --benchmark_repetitions the medians stand for each benchmark.
    auto find = [&](const std::string& name) {
        auto it = reporter.runs.find(name + "_median");
        return it != reporter.runs.end() ? it : reporter.runs.find(name);
    };
    auto rate = [&](const char* name) {
        auto it = find(name);
        return it == reporter.runs.end() ? 0.0 : it->second.counters["bytes_per_second"].value;
    };
    auto seconds = [&](const char* name) {
        auto it = find(name);
        return it == reporter.runs.end() ? 0.0 : it->second.GetAdjustedRealTime();
    };
    auto line = [](const char* what, double value, const char* goal, bool met) {
        std::printf("%-36s %8.2f   goal %-8s %s\n", what, value, goal, met ? "met" : "MISSED");
    };
    std::printf("\nRatios of this run\n");
    if (rate("BM_ZstdCompress") > 0) {
        double encode = rate("BM_Encode") / rate("BM_ZstdCompress");
        double decode = rate("BM_Decode") / rate("BM_ZstdDecompress");
        line("encode / zstd -1 compress", encode, ">= 1.5", encode >= 1.5);
        line("decode / zstd -1 decompress", decode, ">= 0.6", decode >= 0.6);
    }
    if (rate("BM_EncodeStream") > 0) {
        double encode = rate("BM_EncodeStream") / rate("BM_Encode");
        double decode = rate("BM_DecodeStream") / rate("BM_Decode");
        line("stream / memory, encode", encode, ">= 0.75", encode >= 0.75);
        line("stream / memory, decode", decode, ">= 0.75", decode >= 0.75);
    }
    if (seconds("BM_ProcessCat/real_time") > 0) {
        double pack = seconds("BM_ProcessLvlpack/real_time") / seconds("BM_ProcessCat/real_time");
        double replacing =
            seconds("BM_ProcessLvlpackReplacing/real_time") / seconds("BM_ProcessCat/real_time");
        double unpak = seconds("BM_ProcessLvlunpak/real_time") / seconds("BM_ProcessCat/real_time");
        line("lvlpack process / cat", pack, "<= 1.5", pack <= 1.5);
        line("lvlunpak process / cat", unpak, "<= 1.5", unpak <= 1.5);
        std::printf("%-36s %8.2f   (waits for the disk to keep the old file safe)\n",
                    "lvlpack replacing a file / cat", replacing);
    }
    auto big = find("BM_PeakRss64MiB/iterations:1/real_time");
    if (big != reporter.runs.end()) {
        double pack = big->second.counters["lvlpack_KiB"].value / 1024.0;
        double unpak = big->second.counters["lvlunpak_KiB"].value / 1024.0;
        line("lvlpack peak RSS on 64 MiB (MB)", pack, "< 4", pack < 4);
        line("lvlunpak peak RSS on 64 MiB (MB)", unpak, "< 4", unpak < 4);
    }
    benchmark::Shutdown();
    return 0;
}
