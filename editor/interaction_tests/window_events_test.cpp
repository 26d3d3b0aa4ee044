// The editor fed as a window feeds it: pointer events that come between the
// loop's reads, the close button's events however they are split, and input
// that comes while the editor is busy.
#include <gtest/gtest.h>

#include <vector>

#include "editor/main_loop.h"
#include "editor/patterns.h"
#include "editor/tests/editor_fixture.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

constexpr int KeyEsc = 27;
constexpr CellCode Stamped = 0x1840;

int cellX(int col) {
    return col * 16 + 8;
}
int cellY(int row) {
    return 16 + row * 16 + 8;
}

// A press and release on a level cell, as a window reports a short click.
void click(int col, int row) {
    headlessPointerButtons(settings.PrimaryButton, cellX(col), cellY(row));
    headlessPointerButtons(0, cellX(col), cellY(row));
}

class WindowEvents : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        headlessSetIdleLimit(20000);
        loop = initialLoopState();
        // The pattern: one cell that shows where a stamp landed.
        setCell(0, 0, Stamped);
        capturePattern(0, 0, 0, 0);
        setCell(0, 0, 0);
        headlessPointerMove(600, 300);
    }
    int stampedCells() {
        int n = 0;
        for (CellCode c : workLevel->cells) n += c == Stamped;
        return n;
    }
    MainLoopState loop;
};

// A press and its release that both come between two reads of the main
// loop count as one held read for it: the status fields' read in between
// neither takes nor repeats it.
TEST_F(WindowEvents, AShortClickIsSeenOnceByTheMainLoop) {
    ASSERT_TRUE(settings.DisplayMousePos);
    // A pass reads: a key, the mouse, Shift, then the status fields read the
    // pointer. Each click comes in with the Shift read, after the loop's
    // own read of the mouse.
    static std::uint64_t clickAt;
    static int clickCol;
    headlessSetPumpHook([] {
        if (headlessPumpCount() == clickAt) click(clickCol, 4);
    });
    for (clickCol = 3; clickCol < 9; ++clickCol) {
        clickAt = headlessPumpCount() + 2;
        mainLoopPass(loop);
        EXPECT_EQ(getCell(clickCol, 4), 0) << "seen before it came";
        mainLoopPass(loop); // the press: a stamp
        mainLoopPass(loop); // the release
        EXPECT_EQ(loop.mode, EditMode::Idle);
    }
    headlessSetPumpHook(nullptr);
    for (int col = 3; col < 9; ++col) EXPECT_EQ(getCell(col, 4), Stamped) << col;

    // Each click is one stamp and no more: a cell cleared after its click
    // stays clear.
    click(10, 5);
    mainLoopPass(loop);
    EXPECT_EQ(getCell(10, 5), Stamped);
    EXPECT_EQ(loop.mode, EditMode::Stamp);
    setCell(10, 5, 0);
    for (int pass = 0; pass < 5; ++pass) mainLoopPass(loop);
    EXPECT_EQ(getCell(10, 5), 0);
    EXPECT_EQ(loop.mode, EditMode::Idle);
    EXPECT_EQ(stampedCells(), 6);
}

// The close button's event and the quit event the system may send behind
// it are one request, whichever waits they fall into: one Quit menu, which
// Esc answers, and no second one.
TEST_F(WindowEvents, OneClosePressAsksOnceHoweverItsEventsAreSplit) {
    for (int gap = 0; gap < 12; ++gap) {
        loop = initialLoopState();
        headlessWindowEventAfter(HeadlessWindowEvent::Close, 0);
        headlessWindowEventAfter(HeadlessWindowEvent::Quit, gap);
        headlessPushKey('z');    // the first pass's own key
        headlessPushKey(KeyEsc); // the answer to the one Quit menu
        for (int pass = 0; pass < 30 && !loop.quit; ++pass) mainLoopPass(loop);
        EXPECT_FALSE(loop.quit) << "gap " << gap;
        EXPECT_EQ(keyWaiting(), 0) << "gap " << gap;
    }
    // A second press while the Quit menu asks still quits.
    loop = initialLoopState();
    headlessWindowEventAfter(HeadlessWindowEvent::Close, 0);
    headlessWindowEventAfter(HeadlessWindowEvent::Close, 10);
    for (int pass = 0; pass < 30 && !loop.quit; ++pass) mainLoopPass(loop);
    EXPECT_TRUE(loop.quit);
}

// Presses made while a print runs were aimed at a picture that was not up to
// date: they are dropped. Keys typed meanwhile wait for their turn.
TEST_F(WindowEvents, InputDuringAPrintIsNotActedOnExceptKeys) {
    const auto busyPrinter = [] {
        // The user clicks on the painted "Exit" entry and types Esc.
        click(1, 3);
        headlessPushKey(KeyEsc);
    };
    uiHooks.showNow = busyPrinter;
    headlessPushKey('f');
    headlessPushKey('p');
    mainLoopPass(loop);
    EXPECT_FALSE(headlessPrinterBytes().empty());
    for (int pass = 0; pass < 5; ++pass) mainLoopPass(loop);
    EXPECT_EQ(stampedCells(), 0);
    EXPECT_EQ(keyWaiting(), 0) << "the key typed during the print was read";

    // The same click between passes stamps.
    click(1, 3);
    mainLoopPass(loop);
    EXPECT_EQ(stampedCells(), 1);
}

// A print command that fails is an error, told once its bytes are sent; a
// click made before the message showed does not dismiss it.
TEST_F(WindowEvents, AFailedPrintCommandIsAPrinterError) {
    headlessSetPrinterFailsAtEnd(true);
    uiHooks.showNow = [] { click(1, 3); };
    // A key once "PRINTER ERROR!" shows (it starts at x 509; "Printing..."
    // further right).
    static bool answered;
    answered = false;
    headlessSetPumpHook([] {
        for (int y = 4; y < 12 && !answered; ++y)
            if (framebuffer[y][509] == 14 || framebuffer[y][510] == 14) {
                headlessPushKey(' ');
                answered = true;
            }
    });
    const std::size_t tones = headlessTones().size();
    headlessPushKey('f');
    headlessPushKey('p');
    mainLoopPass(loop);
    headlessSetPumpHook(nullptr);
    EXPECT_FALSE(headlessPrinterBytes().empty());
    EXPECT_EQ(headlessTones().size(), tones + 3) << "no error beep";
    EXPECT_EQ(keyWaiting(), 0) << "the wait did not take the key";
    EXPECT_EQ(stampedCells(), 0);
    for (int x = 430; x <= 638; ++x) ASSERT_EQ(framebuffer[8][x], 7) << "message left at " << x;
}

} // namespace
