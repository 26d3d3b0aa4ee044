#include <gtest/gtest.h>

#include "editor/interaction_tests/interaction_fixture.h"
#include "editor/message_line.h"
#include "editor/sounds.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

using MessageLine = InteractionTest;

struct Extent {
    int left = 9999, right = -1;
};

// The columns that hold a pixel of the colour in the message area.
Extent columnsOf(int color) {
    Extent e;
    for (int y = 1; y <= 13; ++y)
        for (int x = 430; x <= 638; ++x)
            if (framebuffer[y][x] == color) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
    return e;
}

TEST_F(MessageLine, MessagesEndAtTheSameColumnWhateverTheirLength) {
    // "Printing..." is 11 characters: its cells run from x 536 to 634.
    struct Case {
        const char* text;
        int firstCell;
    };
    const Case cases[] = {{"Printing...", 536}, {"PRINTER ERROR!", 509}, {"W", 626}};
    for (const Case& c : cases) {
        clearMessage();
        showMessage(c.text);
        Extent yellow = columnsOf(14);
        EXPECT_GE(yellow.left, c.firstCell) << c.text;
        EXPECT_LT(yellow.left, c.firstCell + 8) << c.text;
        EXPECT_LE(yellow.right, 634) << c.text;
        // The black shadow sits one pixel right of and below the yellow.
        bool shadowed = false;
        for (int y = 1; y <= 12; ++y)
            for (int x = 430; x < 638; ++x)
                if (framebuffer[y][x] == 14 && framebuffer[y + 1][x + 1] == 0) shadowed = true;
        EXPECT_TRUE(shadowed) << c.text;
    }
}

TEST_F(MessageLine, ClearPaintsOnlyTheMessageArea) {
    const Picture before = snapshot();
    showMessage("ERROR SAVING LEVEL!");
    EXPECT_NE(snapshot(), before);
    clearMessage();
    // The backdrop's message area is plain grey, the rest a pattern that
    // any stray pixel would show up in.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MessageLine, SoundsPlayInOrderAndTakeTheirTime) {
    struct Case {
        void (*play)();
        std::vector<ToneRecord> tones;
    };
    const Case cases[] = {
        {errorBeep, {{200, 30}, {100, 30}, {50, 60}}},
        {clickSound, {{50, 20}}},
    };
    for (const Case& c : cases) {
        const std::size_t first = headlessTones().size();
        const std::uint64_t start = headlessClockMs();
        c.play();
        const auto& tones = headlessTones();
        ASSERT_EQ(tones.size() - first, c.tones.size());
        int total = 0;
        for (std::size_t i = 0; i < c.tones.size(); ++i) {
            EXPECT_EQ(tones[first + i].frequencyHz, c.tones[i].frequencyHz);
            EXPECT_EQ(tones[first + i].durationMs, c.tones[i].durationMs);
            total += c.tones[i].durationMs;
        }
        // The editor waits while a sound plays.
        EXPECT_EQ(headlessClockMs() - start, static_cast<std::uint64_t>(total));

        settings.Silent = 1;
        c.play();
        EXPECT_EQ(headlessTones().size(), first + c.tones.size());
        settings.Silent = 0;
    }
}

} // namespace
