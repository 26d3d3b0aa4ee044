// Figures about the window kept for the benchmarks: when each picture went
// out, and how long after a key press its picture reached the window. Kept
// only when ORVANDEL_FRAME_STATS names a file; written there when the window
// closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FrameStats {
    std::string path; // empty: nothing is kept
    std::vector<std::uint64_t> presentMs;
    std::vector<std::uint64_t> keyLatencyMs;
    bool keyWaiting = false; // a key came and its picture has not gone out yet
    std::uint64_t keyMs = 0;
};

void startFrameStats(FrameStats& stats);

// A key press with its event time (milliseconds, the clock of presents).
void recordKeyEvent(FrameStats& stats, std::uint64_t eventMs);

// A picture went to the window at `ms`.
void recordPresent(FrameStats& stats, std::uint64_t ms);

// Writes the figures: a line "present_ms" with every picture's time, and a
// line "key_latency_ms" with each key's time to its picture.
void finishFrameStats(FrameStats& stats);
