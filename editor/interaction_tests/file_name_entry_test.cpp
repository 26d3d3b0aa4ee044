/*
 * Drives enterFileName with scripted keys and checks three things: the stored name, that the entry
 * stops exactly after the last scripted key, and that the field on screen matches one drawn
 * separately. fieldShowing draws into the framebuffer and then puts the saved screen back, so it
 * builds the expected picture without disturbing the one under test.
 */
#include "editor/file_name_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/interaction_tests/interaction_fixture.h"
#include "editor/map_view.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

using FileNameEntry = InteractionTest;

// Enter, Esc and Backspace as readKey gives them; the negative codes in the cases are keys the
// entry ignores.
constexpr int Enter = 13, Esc = 27, Backspace = 8;

// The file-name field as drawFileNameField draws the text.
Picture fieldShowing(const char* text) {
    const Picture screen = snapshot();
    drawFileNameField(text);
    Picture field = region(215, 2, 314, 12);
    restore(screen);
    return field;
}

TEST_F(FileNameEntry, TypedNamesAsTheyAreStored) {
    struct Case {
        const char* what;
        bool autoName;
        std::vector<int> keys; // the entry must end after the last one
        const char* stored;
    };
    // Each case starts with OLD.KZ1 in slot 0. The auto cases begin from KORMATH, so in the first
    // case '1' is the eighth character, ".KZ" follows it, and 'a' is the twelfth.
    const Case cases[] = {
        {"auto: two characters complete the name", true, {'1', 'a'}, "KORMATH1.KZA"},
        {"auto: Enter at once", true, {Enter}, "KORMATH"},
        {"auto: Backspace ends the extension", true, {Backspace, 'h', '5', Enter}, "KORMATH5"},
        {"auto: after Backspace the name goes on to 12",
         true,
         {Backspace, 'H', '5', '.', 'k', 'z', '9'},
         "KORMATH5.KZ9"},
        {"auto: ignored keys do not add the extension", true, {-72, '1', -59, 'b'}, "KORMATH1.KZB"},
        {"twelve characters accept at once",
         false,
         {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', '.', 'i', 'j', 'k'},
         "ABCDEFGH.IJK"},
        {"library name in lower case",
         false,
         {'l', 'i', 'b', 'r', 'a', 'r', 'y', '.', 'o', 'v', Enter},
         "LIBRARY.OV"},
        {"empty name", false, {Enter}, ""},
        {"Backspace on nothing", false, {Backspace, Backspace, 'x', Enter}, "X"},
        {"other keys change nothing",
         false,
         {-72, -80, -59, -83, ' ', '-', '~', '*', 9, 'q', -45, Enter},
         "Q"},
    };
    for (const Case& c : cases) {
        settings.AutoFilename = c.autoName;
        std::strcpy(levelName[0], "OLD.KZ1");
        for (int key : c.keys) headlessPushKey(key);
        EXPECT_EQ(enterFileName(), 0) << c.what;
        EXPECT_STREQ(levelName[0], c.stored) << c.what;
        // Every scripted key must have been read; clearKeyBuffer then stops a leftover from
        // spilling into the next case.
        EXPECT_EQ(keyWaiting(), 0) << c.what << ": entry went on past its end";
        clearKeyBuffer();
        // The field shows the name as it was accepted.
        EXPECT_EQ(region(215, 2, 314, 12), fieldShowing(c.stored)) << c.what;
    }
}

TEST_F(FileNameEntry, EscKeepsTheSlotAndShowsItsNameAgain) {
    currentScreen = 1;
    activeGrid = libraryLevel;
    // The keys before Esc change only the local buffer, so the slot keeps LIBRARY.OV and the field
    // shows it again.
    keys({'a', -72, Backspace, 'b', Esc});
    EXPECT_EQ(enterFileName(), 1);
    EXPECT_STREQ(levelName[1], "LIBRARY.OV");
    EXPECT_STREQ(levelName[0], "UNNAMED");
    EXPECT_EQ(region(215, 2, 314, 12), fieldShowing("LIBRARY.OV"));
}

TEST_F(FileNameEntry, NameGoesToTheCurrentScreensSlotWithAClick) {
    currentScreen = 1;
    settings.AutoFilename = 0;
    const std::size_t tones = headlessTones().size();
    keys({'l', 'i', 'b', '2', Enter});
    EXPECT_EQ(enterFileName(), 0);
    EXPECT_STREQ(levelName[1], "LIB2");
    EXPECT_STREQ(levelName[0], "UNNAMED");
    // The entry's click is the one new tone.
    ASSERT_EQ(headlessTones().size(), tones + 1);
    EXPECT_EQ(headlessTones().back().frequencyHz, 50);
}

} // namespace
