#include "platform/close_requests.h"

void windowCloseEvent(CloseRequests& requests, std::uint64_t ms) {
    requests.pending = true;
    requests.closeSeen = true;
    requests.closeMs = ms;
}

void quitEvent(CloseRequests& requests, std::uint64_t ms) {
    if (requests.closeSeen && ms >= requests.closeMs && ms - requests.closeMs <= SamePressMs) {
        // The quit that the system sends after the close of its last window.
        requests.closeSeen = false;
        return;
    }
    requests.pending = true;
}

bool takeCloseRequest(CloseRequests& requests) {
    const bool pending = requests.pending;
    requests.pending = false;
    return pending;
}
