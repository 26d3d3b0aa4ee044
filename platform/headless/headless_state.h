// The headless backend's state, shared by its files.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/close_requests.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/pointer_reports.h"

struct HeadlessState {
    bool videoAvailable = true;
    bool displayOpenFails = false;
    bool displayOpen = false;
    CloseRequests close;
    // Window events still to come, each at the pump count given.
    struct DelayedEvent {
        std::uint64_t atPump;
        HeadlessWindowEvent event;
    };
    std::deque<DelayedEvent> delayedEvents;
    bool shift = false;
    RawMouse mouse{0, 0, 0};         // the state the last read of the script took
    std::deque<RawMouse> mouseQueue; // the script: one state per read for clicks
    PointerReports pointer;          // pointer events, as a window reports them
    bool pointerEvents = false;      // the test uses events rather than states
    struct {
        int left, top, right, bottom;
    } confine{0, 0, 639, 479};
    bool printerReady = true;
    bool printerIsOpen = false;
    bool printerFailsAtEnd = false;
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
    int refreshes = 0;
};

extern HeadlessState headless;
