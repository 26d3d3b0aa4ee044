#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/mouse.h"

namespace {

class Mouse : public ::testing::Test {
  protected:
    void SetUp() override {
        headlessReset();
        ASSERT_NE(mouseReset(), 0);
    }
};

TEST(MouseReset, GivesZeroWithoutAVideoSystem) {
    headlessReset();
    headlessSetVideoAvailable(false);
    EXPECT_EQ(mouseReset(), 0);
    headlessSetVideoAvailable(true);
    EXPECT_NE(mouseReset(), 0);
}

TEST_F(Mouse, PointerShowsOnlyWhenEveryHideIsMatched) {
    struct Step {
        char op; // 'S' show, 'H' hide, 'R' reset
        bool visible;
    };
    const Step steps[] = {
        {'S', true},  {'S', true}, // a second show while visible changes nothing
        {'H', false}, {'S', true}, {'H', false}, {'H', false},
        {'S', false}, {'S', true}, {'R', false}, // reset hides again, as at start
        {'S', true},
    };
    EXPECT_FALSE(mousePointerVisible()); // hidden until the first show
    for (const Step& s : steps) {
        if (s.op == 'S') mouseShow();
        if (s.op == 'H') mouseHide();
        if (s.op == 'R') mouseReset();
        EXPECT_EQ(mousePointerVisible(), s.visible) << "after step " << (&s - steps);
    }
}

TEST_F(Mouse, ReadsArePositionsKeptInsideTheRange) {
    struct Case {
        int x, y, buttons;
        int expectX, expectY;
    };
    setMouseRange(639, 465, 0, 16); // corners either way round
    const Case cases[] = {
        {100, 200, 1, 100, 200}, {100, 5, 0, 100, 16}, {700, 470, 2, 639, 465},
        {-5, 300, 3, 0, 300},    {0, 16, 4, 0, 16},    {639, 465, 0, 639, 465},
    };
    for (const Case& c : cases) headlessQueueMouse(c.x, c.y, c.buttons);
    for (const Case& c : cases) {
        readMouse();
        EXPECT_EQ(mouseState.mouseX, c.expectX);
        EXPECT_EQ(mouseState.mouseY, c.expectY);
        EXPECT_EQ(mouseState.buttons, c.buttons);
    }
    // The last state repeats once the queue is empty.
    readMouse();
    EXPECT_EQ(mouseState.mouseX, 639);

    // A new range applies to the next read; a reset gives back the whole screen.
    headlessQueueMouse(320, 2, 0);
    headlessQueueMouse(320, 2, 0);
    setMouseRange(0, 0, 639, 479);
    readMouse();
    EXPECT_EQ(mouseState.mouseY, 2);
    setMouseRange(0, 16, 639, 479);
    mouseReset();
    readMouse();
    EXPECT_EQ(mouseState.mouseY, 2);
}

TEST_F(Mouse, InRectIncludesItsEdges) {
    struct Case {
        int x, y, inside;
    };
    const Case cases[] = {{0, 16, 1},    {639, 479, 1}, {0, 15, 0},
                          {320, 240, 1}, {639, 15, 0},  {-1, 100, 0}};
    for (const Case& c : cases) {
        mouseState.mouseX = static_cast<std::int16_t>(c.x);
        mouseState.mouseY = static_cast<std::int16_t>(c.y);
        EXPECT_EQ(mouseInRect(0, 16, 639, 479), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(Mouse, WaitForReleaseReadsOnlyWhileAButtonIsHeld) {
    headlessQueueMouse(10, 20, 0);
    readMouse();
    headlessQueueMouse(11, 21, 1);
    waitMouseRelease(); // the last read showed no button: no further read
    EXPECT_EQ(headlessMouseQueueLength(), 1u);
    EXPECT_EQ(mouseState.mouseX, 10);

    readMouse(); // button held at (11, 21)
    headlessQueueMouse(30, 40, 1);
    headlessQueueMouse(50, 60, 0); // released here
    headlessQueueMouse(70, 80, 0);
    waitMouseRelease();
    EXPECT_EQ(mouseState.buttons, 0);
    EXPECT_EQ(mouseState.mouseX, 50);
    EXPECT_EQ(mouseState.mouseY, 60);
    EXPECT_EQ(headlessMouseQueueLength(), 1u);
}

} // namespace
