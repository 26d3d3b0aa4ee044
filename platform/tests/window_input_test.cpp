// What the window's events become: pointer reports for the reads that act on
// clicks, and close requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/close_requests.h"
#include "platform/pointer_reports.h"

namespace {

// A script of pointer events, then the reads: "m x y" moves, "b n x y" sets
// the buttons to n, "r" is a read for clicks, "n" a read of the pointer now.
// Each read is written as "x,y,buttons".
std::vector<std::string> run(const std::vector<std::string>& script) {
    PointerReports reports;
    std::vector<std::string> reads;
    for (const std::string& step : script) {
        int a = 0, b = 0, c = 0;
        if (std::sscanf(step.c_str(), "m %d %d", &a, &b) == 2) pointerMoved(reports, a, b);
        if (std::sscanf(step.c_str(), "b %d %d %d", &a, &b, &c) == 3)
            pointerButtons(reports, static_cast<unsigned>(a), b, c);
        if (step == "r" || step == "n") {
            RawMouse m = step == "r" ? takePointerReport(reports) : reports.now;
            reads.push_back(std::to_string(m.x) + "," + std::to_string(m.y) + "," +
                            std::to_string(m.buttons));
        }
        if (step == "drop") dropPointerReports(reports);
    }
    return reads;
}

TEST(PointerReports, EveryClickAndEveryDragPositionWaitsForAReadOfItsOwn) {
    struct Case {
        const char* what;
        std::vector<std::string> script;
        std::vector<std::string> reads;
    };
    const Case cases[] = {
        {"a short click between two reads is held for one read",
         {"b 1 5 6", "b 0 5 6", "r", "r", "r"},
         {"5,6,1", "5,6,0", "5,6,0"}},
        {"a read of the pointer now takes nothing",
         {"b 1 5 6", "b 0 5 6", "n", "r", "n", "r"},
         {"5,6,0", "5,6,1", "5,6,0", "5,6,0"}},
        {"moves without a button only change where the pointer is",
         {"m 1 1", "m 2 2", "m 3 3", "r", "n"},
         {"3,3,0", "3,3,0"}},
        {"a drag gives each position it passed",
         {"b 1 10 10", "m 11 10", "m 12 10", "b 0 12 10", "m 50 50", "r", "r", "r", "r", "r"},
         {"10,10,1", "11,10,1", "12,10,1", "12,10,0", "50,50,0"}},
        {"two clicks in a row are two clicks",
         {"b 2 1 1", "b 0 1 1", "b 2 9 9", "b 0 9 9", "r", "r", "r", "r"},
         {"1,1,2", "1,1,0", "9,9,2", "9,9,0"}},
        {"dropped reports leave the pointer as it is now",
         {"b 1 1 1", "b 0 1 1", "m 7 8", "drop", "r"},
         {"7,8,0"}},
        {"a button still held after the drop is still held",
         {"b 1 1 1", "m 2 2", "drop", "r"},
         {"2,2,1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.reads) << c.what;
}

TEST(CloseRequests, OnePressIsOneRequestHoweverItsEventsAreSplit) {
    // The close event and the quit event right behind it, taken in every
    // split: both before the first look, one each side of it, or with the
    // request already answered when the quit comes.
    for (int split = 0; split < 3; ++split) {
        CloseRequests r;
        int requests = 0;
        windowCloseEvent(r, 1000);
        if (split == 1) requests += takeCloseRequest(r);
        quitEvent(r, 1000);
        if (split == 2) requests += takeCloseRequest(r);
        requests += takeCloseRequest(r);
        requests += takeCloseRequest(r);
        EXPECT_EQ(requests, 1) << "split " << split;
    }
}

TEST(CloseRequests, QuitEventsOfTheirOwnAreRequests) {
    CloseRequests r;
    quitEvent(r, 10); // a signal, say: no close before it
    EXPECT_TRUE(takeCloseRequest(r));
    windowCloseEvent(r, 100);
    EXPECT_TRUE(takeCloseRequest(r));
    quitEvent(r, 100 + SamePressMs + 1); // too late to belong to that press
    EXPECT_TRUE(takeCloseRequest(r));
    // A second press is a second request, and its quit event again belongs
    // to it; the swallowing is once per press.
    windowCloseEvent(r, 5000);
    quitEvent(r, 5001);
    EXPECT_TRUE(takeCloseRequest(r));
    quitEvent(r, 5002);
    EXPECT_TRUE(takeCloseRequest(r));
    EXPECT_FALSE(takeCloseRequest(r));
}

} // namespace
