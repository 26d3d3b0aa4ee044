// Time: waits and the local date and time.
#pragma once

#include <cstdint>

// Waits `ms` milliseconds (nothing for ms <= 0). The window stays responsive
// and shows what was drawn before the wait.
void delayMs(int ms);

// The current time in seconds since 1970 (the random seed takes its low bits).
std::uint32_t secondsNow();

// Milliseconds from an arbitrary start, never going back: for timers that
// must not jump when the wall clock is set.
std::uint64_t monotonicMs();

struct LocalDateTime {
    int year;   // e.g. 2026
    int month;  // 1..12
    int day;    // 1..31
    int hour;   // 0..23
    int minute; // 0..59
    int second; // 0..59
};

// The local date and time now.
LocalDateTime localDateTime();
