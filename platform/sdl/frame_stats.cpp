/*
 * Collects present times and key-to-present latencies in memory only when ORVANDEL_FRAME_STATS
 * names a file, and writes them there at finish. startFrameStats must run first, and an empty path
 * makes every other call do nothing.
 */
#include "platform/sdl/frame_stats.h"

#include <cstdio>
#include <cstdlib>

namespace {

void writeLine(std::FILE* file, const char* name, const std::vector<std::uint64_t>& values) {
    std::fprintf(file, "%s", name);
    for (std::uint64_t v : values) std::fprintf(file, " %llu", static_cast<unsigned long long>(v));
    std::fprintf(file, "\n");
}

} // namespace

void startFrameStats(FrameStats& stats) {
    stats = FrameStats{};
    if (const char* path = std::getenv("ORVANDEL_FRAME_STATS")) stats.path = path;
}

void recordKeyEvent(FrameStats& stats, std::uint64_t eventMs) {
    // Further keys before the next present are ignored, so latency counts from the first waiting
    // key.
    if (stats.path.empty() || stats.keyWaiting) return;
    stats.keyWaiting = true;
    stats.keyMs = eventMs;
}

void recordPresent(FrameStats& stats, std::uint64_t ms) {
    if (stats.path.empty()) return;
    stats.presentMs.push_back(ms);
    if (stats.keyWaiting) {
        // An event stamped after the present counts as 0 rather than wrapping.
        stats.keyLatencyMs.push_back(ms >= stats.keyMs ? ms - stats.keyMs : 0);
        stats.keyWaiting = false;
    }
}

void finishFrameStats(FrameStats& stats) {
    if (stats.path.empty()) return;
    if (std::FILE* file = std::fopen(stats.path.c_str(), "w")) {
        writeLine(file, "present_ms", stats.presentMs);
        writeLine(file, "key_latency_ms", stats.keyLatencyMs);
        std::fclose(file);
    }
    // Clearing the path stops any later recording or second write.
    stats.path.clear();
}
