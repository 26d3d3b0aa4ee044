#include "platform/pointer_reports.h"

namespace {

// A program that stops reading for a long while (it never should) must not
// gather reports without end; the oldest moves go first.
constexpr std::size_t MostWaiting = 4096;

void keep(PointerReports& reports) {
    reports.waiting.push_back(reports.now);
    while (reports.waiting.size() > MostWaiting) reports.waiting.pop_front();
}

} // namespace

void pointerMoved(PointerReports& reports, int x, int y) {
    reports.now.x = x;
    reports.now.y = y;
    // With no button held only the latest position matters: a read finds it
    // in `now` once the waiting reports are taken.
    if (reports.now.buttons != 0) keep(reports);
}

void pointerButtons(PointerReports& reports, unsigned buttons, int x, int y) {
    reports.now = {x, y, buttons};
    keep(reports);
}

RawMouse takePointerReport(PointerReports& reports) {
    if (reports.waiting.empty()) return reports.now;
    RawMouse next = reports.waiting.front();
    reports.waiting.pop_front();
    return next;
}

bool pointerReportsWaiting(const PointerReports& reports) {
    return !reports.waiting.empty();
}

void dropPointerReports(PointerReports& reports) {
    reports.waiting.clear();
}
