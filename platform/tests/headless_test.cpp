/*
 * These tests check the headless backend's fakes. Tones and delays advance a fake millisecond
 * clock, and the date and the seconds count can each be set. The printer takes bytes only while it
 * is set ready and open, a close request can arrive after a given number of event pumps, and
 * waiting for input with nothing scripted ends the program. Each test calls headlessReset first,
 * because the fakes keep their state between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/sound.h"

namespace {

TEST(Headless, TonesAndDelaysAdvanceTheFakeClock) {
    headlessReset();
    playTone(200, 30);
    playTone(100, 30);
    delayMs(5);
    delayMs(-3);
    ASSERT_EQ(headlessTones().size(), 2u);
    EXPECT_EQ(headlessTones()[1].frequencyHz, 100);
    EXPECT_EQ(headlessTones()[1].durationMs, 30);
    // 30 + 30 + 5 = 65 ms. The negative delay adds nothing.
    EXPECT_EQ(headlessClockMs(), 65u);

    headlessSetDateTime({2027, 3, 4, 5, 6, 7}, 99);
    EXPECT_EQ(localDateTime().minute, 6);
    // The date fields and the seconds value are set separately, so secondsNow gives 99 whatever
    // the date is.
    EXPECT_EQ(secondsNow(), 99u);
    headlessReset();
    EXPECT_TRUE(headlessTones().empty());
    EXPECT_EQ(headlessClockMs(), 0u);
}

TEST(Headless, PrinterTakesBytesOnlyWhenReady) {
    headlessReset();
    headlessSetPrinterReady(false);
    // While the printer is not ready, both open and send return 1, and nothing is recorded.
    EXPECT_EQ(printerOpen(), 1);
    EXPECT_EQ(printerSend("x", 1), 1);
    headlessSetPrinterReady(true);
    ASSERT_EQ(printerOpen(), 0);
    EXPECT_EQ(printerSend("ab", 2), 0);
    printerClose();
    // After close, a send fails again, so only "ab" is kept, and only the one successful open is
    // counted.
    EXPECT_EQ(printerSend("c", 1), 1);
    const auto& bytes = headlessPrinterBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ab");
    EXPECT_EQ(headlessPrinterOpenCount(), 1);
}

TEST(Headless, CloseRequestIsReadOnce) {
    headlessReset();
    EXPECT_FALSE(closeRequested());
    headlessRequestClose();
    EXPECT_TRUE(closeRequested());
    EXPECT_FALSE(closeRequested());

    // A delayed press comes with the pump that reaches it, not before.
    headlessRequestCloseAfter(2);
    pumpEvents();
    EXPECT_FALSE(closeRequested());
    pumpEvents();
    EXPECT_TRUE(closeRequested());
    EXPECT_FALSE(closeRequested());
}

TEST(HeadlessDeathTest, WaitingOnAnEmptyScriptEndsTheProgram) {
    // The death-test statement runs in its own process, so the reset and the idle limit are set
    // inside it.
    EXPECT_DEATH(
        {
            headlessReset();
            headlessSetIdleLimit(1000);
            readKey();
        },
        "no scripted input");
}

} // namespace
