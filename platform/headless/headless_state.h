// The headless backend's state, shared by its files.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"

struct HeadlessState {
    bool videoAvailable = true;
    bool displayOpenFails = false;
    bool displayOpen = false;
    bool closeRequested = false;
    std::uint64_t closeAtPump = 0; // pump count at which a delayed close comes; 0 none
    bool shift = false;
    RawMouse mouse{0, 0, 0};
    std::deque<RawMouse> mouseQueue;
    struct {
        int left, top, right, bottom;
    } confine{0, 0, 639, 479};
    bool printerReady = true;
    bool printerIsOpen = false;
    int printerOpens = 0;
    std::vector<std::uint8_t> printerBytes;
    std::vector<ToneRecord> tones;
    std::uint64_t clockMs = 0;
    std::string title;
    LocalDateTime dateTime{2026, 1, 1, 12, 0, 0};
    std::uint32_t seconds = 1767268800; // 2026-01-01 12:00:00 UTC
    void (*pumpHook)() = nullptr;
    std::uint64_t pumps = 0;
    std::uint64_t idlePumps = 0;
    std::uint64_t idleLimit = 1000000;
};

extern HeadlessState headless;
