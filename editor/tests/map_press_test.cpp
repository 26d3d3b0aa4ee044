// The table of what a press on the map does in each mode.
#include <gtest/gtest.h>

#include <vector>

#include "editor/main_loop.h"

namespace {

using E = MapEffect;
using M = EditMode;

// Button masks: each role is one bit and Both is the two ORed. The first test passes Primary and
// Secondary as the role masks too, so its table is read with the default roles.
constexpr std::uint16_t Primary = 1, Secondary = 2, Both = 3, None = 0;

// One row of the table: the mode and the held buttons and shift before the press, then the mode
// expected afterwards and the exact effects in order.
struct Case {
    const char* what;
    M mode;
    std::uint16_t buttons;
    bool shift;
    M after;
    // Compared as a whole vector, so the count and the order of the effects both matter; an empty
    // list means the press changes nothing.
    std::vector<E> effects;
};

// The mask 4 has neither role bit and acts like nothing held. In a pick mode (flood, replace,
// paste) shift does not step: the press only runs the pick.
const Case cases[] = {
    {"idle, nothing held", M::Idle, None, false, M::Idle, {}},
    {"idle, primary stamps", M::Idle, Primary, false, M::Stamp, {E::Confine, E::StampPattern}},
    {"idle, shift+primary steps forward once",
     M::Idle,
     Primary,
     true,
     M::Idle,
     {E::StepForward, E::WaitRelease}},
    {"idle, secondary anchors a capture",
     M::Idle,
     Secondary,
     false,
     M::Capture,
     {E::Confine, E::AnchorCapture, E::DrawRubberBand}},
    {"idle, shift+secondary steps back",
     M::Idle,
     Secondary,
     true,
     M::Idle,
     {E::StepBack, E::WaitRelease}},
    {"idle, both buttons do nothing", M::Idle, Both, false, M::Idle, {}},
    {"idle, middle button does nothing", M::Idle, 4, false, M::Idle, {}},

    {"stamp, primary stamps again", M::Stamp, Primary, false, M::Stamp, {E::StampPattern}},
    {"stamp, release ends it", M::Stamp, None, false, M::Idle, {E::Release}},
    {"stamp, secondary ends it and anchors a capture",
     M::Stamp,
     Secondary,
     false,
     M::Capture,
     {E::Release, E::Confine, E::AnchorCapture, E::DrawRubberBand}},
    {"stamp, both buttons end it", M::Stamp, Both, false, M::Idle, {E::Release}},
    {"stamp, shift+primary steps and ends it",
     M::Stamp,
     Primary,
     true,
     M::Idle,
     {E::StepForward, E::WaitRelease, E::Release}},

    {"capture, secondary moves the end",
     M::Capture,
     Secondary,
     false,
     M::Capture,
     {E::MoveCaptureEnd, E::DrawRubberBand}},
    {"capture, release captures",
     M::Capture,
     None,
     false,
     M::Idle,
     {E::Release, E::CapturePattern}},
    {"capture, primary stamps then captures",
     M::Capture,
     Primary,
     false,
     M::Idle,
     {E::StampPattern, E::Release, E::CapturePattern}},
    {"capture, both buttons capture",
     M::Capture,
     Both,
     false,
     M::Idle,
     {E::Release, E::CapturePattern}},
    {"capture, shift+secondary steps back and captures",
     M::Capture,
     Secondary,
     true,
     M::Idle,
     {E::StepBack, E::WaitRelease, E::Release, E::CapturePattern}},

    {"flood, primary runs it",
     M::FloodStart,
     Primary,
     false,
     M::Idle,
     {E::FloodPaste, E::Release, E::WaitRelease, E::RedrawMap}},
    {"flood, both buttons run it",
     M::FloodStart,
     Both,
     false,
     M::Idle,
     {E::FloodPaste, E::Release, E::WaitRelease, E::RedrawMap}},
    {"flood, shift+secondary still only floods",
     M::FloodStart,
     Secondary,
     true,
     M::Idle,
     {E::FloodPaste, E::Release, E::WaitRelease, E::RedrawMap}},
    {"flood, nothing held waits", M::FloodStart, None, false, M::FloodStart, {}},
    {"replace search, any press picks and waits for the replacement",
     M::ReplaceSearch,
     Secondary,
     false,
     M::ReplaceWith,
     {E::PickSearchCode, E::WaitRelease}},
    {"replace with, press replaces",
     M::ReplaceWith,
     Primary,
     false,
     M::Idle,
     {E::ReplaceCode, E::Release, E::WaitRelease, E::RedrawMap}},
    {"replace with, nothing held waits", M::ReplaceWith, None, false, M::ReplaceWith, {}},
    {"paste search, press pastes",
     M::PasteSearch,
     Both,
     false,
     M::Idle,
     {E::PasteOverCode, E::Release, E::WaitRelease, E::RedrawMap}},
};

TEST(MapPress, EveryModeAndButtonDoesWhatTheTableSays) {
    for (const Case& c : cases) {
        // The two masks after the buttons say which button stamps and which captures; here they
        // are the defaults, 1 and 2.
        MapDecision d = decideMapPress(c.mode, c.buttons, Primary, Secondary, c.shift);
        EXPECT_EQ(d.mode, c.after) << c.what;
        // The decision carries its effects as an array and a count; only the first count entries
        // are compared.
        std::vector<E> effects(d.effects, d.effects + d.count);
        EXPECT_EQ(effects, c.effects) << c.what;
    }
}

TEST(MapPress, SwappedButtonRolesFollowTheSettings) {
    // With the roles exchanged the right button (2) stamps and the left captures.
    MapDecision stamp = decideMapPress(M::Idle, 2, 2, 1, false);
    EXPECT_EQ(stamp.mode, M::Stamp);
    MapDecision capture = decideMapPress(M::Idle, 1, 2, 1, false);
    EXPECT_EQ(capture.mode, M::Capture);
}

} // namespace
