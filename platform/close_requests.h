// The system's ways of asking the program to end, turned into the requests
// the editor answers through its Quit menu. One press of the window's close
// button may reach the program as a close event followed by a quit event;
// the two are one request, whether they are handled in one go or apart.
#pragma once

#include <cstdint>

struct CloseRequests {
    bool pending = false;   // a request the program has not taken yet
    bool closeSeen = false; // a close event came, at closeMs
    std::uint64_t closeMs = 0;
};

// A quit event this soon after a close event belongs to the same press.
constexpr std::uint64_t SamePressMs = 500;

// The window's close button was pressed (event time in milliseconds).
void windowCloseEvent(CloseRequests& requests, std::uint64_t ms);

// The system asked the program to quit: a request of its own, unless it
// follows a close event as part of the same press.
void quitEvent(CloseRequests& requests, std::uint64_t ms);

// Whether a request came since the last call; taking it clears it.
bool takeCloseRequest(CloseRequests& requests);
