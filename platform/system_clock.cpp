// The real clock, for the windowed editor. Its waits (delayMs) belong to the
// window, which shows the picture drawn before them.
#include <chrono>
#include <ctime>

#include "platform/clock.h"

std::uint32_t secondsNow() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

std::uint64_t monotonicMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

LocalDateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}
