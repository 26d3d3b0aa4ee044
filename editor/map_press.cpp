/*
 * Turns the mode at the start of a pass, the buttons read, the two button roles and Shift into the
 * mode after the pass plus an ordered list of effects, without carrying any of them out;
 * mainLoopPass then performs them in that order. Decider gathers the effects and keeps its own
 * copy of the buttons. A wait for release clears that copy, so after a pick or a tile step the
 * later primary and secondary tests find no button held.
 */
#include "editor/main_loop.h"

namespace {

struct Decider {
    MapDecision decision;
    std::uint16_t buttons;

    void add(MapEffect effect) { decision.effects[decision.count++] = effect; }
    // A wait for the release leaves the buttons up for the tests after it.
    void waitRelease() {
        add(MapEffect::WaitRelease);
        buttons = 0;
    }
};

} // namespace

MapDecision decideMapPress(EditMode mode, std::uint16_t buttons, std::uint16_t primaryButton,
                           std::uint16_t secondaryButton, bool shift) {
    Decider d{{mode, 0, {}}, buttons};
    EditMode& m = d.decision.mode;

    // A pending pick takes any press, both buttons included. The replacement
    // is tested before the search, so one click never picks both codes.
    if (d.buttons != 0) {
        switch (m) {
        case EditMode::FloodStart:
            d.add(MapEffect::FloodPaste);
            d.add(MapEffect::Release);
            d.waitRelease();
            d.add(MapEffect::RedrawMap);
            m = EditMode::Idle;
            break;
        case EditMode::ReplaceWith:
            d.add(MapEffect::ReplaceCode);
            d.add(MapEffect::Release);
            d.waitRelease();
            d.add(MapEffect::RedrawMap);
            m = EditMode::Idle;
            break;
        case EditMode::ReplaceSearch:
            d.add(MapEffect::PickSearchCode);
            d.waitRelease();
            // No Release here, so the pointer stays confined to the map until the replacing code
            // is picked.
            m = EditMode::ReplaceWith;
            break;
        case EditMode::PasteSearch:
            d.add(MapEffect::PasteOverCode);
            d.add(MapEffect::Release);
            d.waitRelease();
            d.add(MapEffect::RedrawMap);
            m = EditMode::Idle;
            break;
        default:
            break;
        }
    }

    if (d.buttons == primaryButton) {
        if (shift) {
            d.add(MapEffect::StepForward);
            d.waitRelease();
        } else {
            if (m == EditMode::Idle) {
                // Idle with the primary button alone starts a stamp drag: Confine, then
                // StampPattern. Each later pass with that button still held only stamps.
                m = EditMode::Stamp;
                d.add(MapEffect::Confine);
            }
            d.add(MapEffect::StampPattern);
        }
    }
    // Any other button state ends the drag, such as a released button, a second button added, or a
    // Shift step whose wait cleared the buttons.
    if (m == EditMode::Stamp && d.buttons != primaryButton) {
        m = EditMode::Idle;
        d.add(MapEffect::Release);
    }

    if (d.buttons == secondaryButton) {
        if (shift) {
            d.add(MapEffect::StepBack);
            d.waitRelease();
        } else {
            if (m == EditMode::Idle) {
                m = EditMode::Capture;
                d.add(MapEffect::Confine);
                d.add(MapEffect::AnchorCapture);
            } else {
                d.add(MapEffect::MoveCaptureEnd);
            }
            d.add(MapEffect::DrawRubberBand);
        }
    }
    // Letting go of the secondary button ends the selection. The range is released and the pattern
    // is captured from anchor to end.
    if (m == EditMode::Capture && d.buttons != secondaryButton) {
        m = EditMode::Idle;
        d.add(MapEffect::Release);
        d.add(MapEffect::CapturePattern);
    }
    return d.decision;
}
