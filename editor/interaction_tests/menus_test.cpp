#include "editor/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/box3d.h"
#include "editor/hotkey_text.h"
#include "editor/interaction_tests/interaction_fixture.h"
#include "editor/message_line.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

using Menus = InteractionTest;

struct MenuCase {
    const char* name;
    int (*open)();
    const char* hotkeys; // in entry order
    int left, top, right, bottom;
};

const MenuCase editorMenus[] = {
    {"File", fileMenu, "NOSAPX", 5, 16, 78, 86},
    {"Edit", editMenu, "RPF", 50, 16, 204, 56},
    {"View", viewMenu, "SGZ", 95, 16, 213, 56},
    {"Special", specialMenu, "MGCSTH", 140, 16, 267, 86},
    {"Quit", quitMenu, "YN", 5, 16, 195, 46},
};

TEST_F(Menus, EveryHotkeyInEitherCaseChoosesItsEntryAndTheScreenComesBack) {
    const Picture before = snapshot();
    for (const MenuCase& menu : editorMenus) {
        const std::string hotkeys = menu.hotkeys;
        for (std::size_t k = 0; k < hotkeys.size(); ++k) {
            for (int key : {hotkeys[k] + 0, hotkeys[k] - 'A' + 'a'}) {
                pointerAt(300, 300, 0);
                keys({key});
                EXPECT_EQ(menu.open(), static_cast<int>(k) + 1)
                    << menu.name << " key " << static_cast<char>(key);
                EXPECT_TRUE(snapshot() == before) << menu.name << ": screen not restored";
            }
        }
    }
}

// The message line as the code under test last waited for input.
Picture lineWhileWaiting;
void keepMessageLine() {
    lineWhileWaiting = region(430, 1, 638, 13);
}

TEST_F(Menus, EachMenuShowsItsTitleWhileOpenAndClearsItAfter) {
    for (const MenuCase& menu : editorMenus) {
        const std::string title = std::string(menu.name) + " Menu";
        clearMessage();
        showMessage(title.c_str());
        const Picture expected = region(430, 1, 638, 13);
        clearMessage();
        const Picture clear = region(430, 1, 638, 13);

        lineWhileWaiting.clear();
        headlessSetPumpHook(keepMessageLine);
        pointerAt(300, 300, 0);
        keys({27});
        EXPECT_EQ(menu.open(), 0) << menu.name;
        headlessSetPumpHook(nullptr);
        EXPECT_TRUE(lineWhileWaiting == expected) << title;
        EXPECT_TRUE(region(430, 1, 638, 13) == clear) << menu.name << ": title left on the line";
    }
}

TEST_F(Menus, BoxesSitWhereTheMenuBarExpectsThem) {
    static const char* const fileEntries[] = {"~N~ew",     "~O~pen",  "~S~ave",
                                              "Save ~A~s", "~P~rint", "E~x~it"};
    const MenuLayout layout = menuLayout(5, 16, fileEntries, 6);
    EXPECT_EQ(layout.count, 6);
    EXPECT_EQ(layout.right, 78);
    EXPECT_EQ(layout.bottom, 86);

    // The menu is the raised box with its entries 10 pixels apart: compare
    // with the box and texts drawn by hand, and nothing drawn outside it.
    const Picture backdrop = snapshot();
    drawMenu(5, 16, fileEntries, layout);
    const Picture menu = snapshot();
    paintBackdrop();
    draw3DBox(5, 16, 78, 86);
    for (int k = 0; k < 6; ++k) drawHotkeyText(10, 22 + 10 * k, fileEntries[k]);
    EXPECT_TRUE(snapshot() == menu);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (x < 5 || x > 78 || y < 16 || y > 86) {
                ASSERT_EQ(menu[y * ScreenWidth + x], backdrop[y * ScreenWidth + x])
                    << x << "," << y;
            }
}

TEST_F(Menus, ReleasePicksTheBandUnderThePointer) {
    // File menu at (5, 16): entry area x 10..73, y 21..80, bands of 10 rows.
    struct Case {
        int pressX, pressY, releaseX, releaseY;
        int result;
    };
    const Case cases[] = {
        {30, 21, 30, 21, 1},   {30, 30, 30, 30, 1}, {30, 31, 30, 31, 2},
        {30, 71, 30, 71, 6},   {30, 80, 30, 80, 6}, {30, 81, 30, 81, 0}, // bottom margin
        {10, 45, 10, 45, 3},   {9, 45, 9, 45, 0},                        // left edge of the entries
        {73, 45, 73, 45, 3},   {74, 45, 74, 45, 0},                      // right edge
        {30, 25, 30, 55, 4},                                             // dragged down to Save As
        {30, 25, 300, 300, 0},                                           // dragged off the menu
        {300, 300, 30, 25, 1}, // pressed in the map, released on New
    };
    for (const Case& c : cases) {
        // The click on the title that opened the menu is still held.
        pointerAt(20, 8, 1);
        headlessQueueMouse(20, 8, 0);
        headlessQueueMouse(c.pressX, c.pressY, 1);
        headlessQueueMouse(c.releaseX, c.releaseY, 0);
        EXPECT_EQ(fileMenu(), c.result) << "press " << c.pressX << "," << c.pressY << " release "
                                        << c.releaseX << "," << c.releaseY;
        EXPECT_EQ(mouseState.buttons, 0);
    }
}

TEST_F(Menus, PressOnTheMenuBarClosesAtOnceWithTheButtonHeld) {
    const Picture before = snapshot();
    pointerAt(300, 300, 0);
    headlessQueueMouse(70, 8, 1); // on the Edit title
    EXPECT_EQ(fileMenu(), 0);
    // Still held, so the main loop sees the press on the title and opens it.
    EXPECT_EQ(mouseState.buttons, 1);
    EXPECT_EQ(mouseState.mouseX, 70);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(Menus, EscAndUnknownKeysAndHotkeyMarkup) {
    pointerAt(300, 300, 0);
    keys({'q', -72, 'x'}); // q and Up do nothing; x is Exit
    EXPECT_EQ(fileMenu(), 6);
    keys({27});
    EXPECT_EQ(specialMenu(), 0);

    // Digits are hotkeys too; the hotkey is the character after the first '~'.
    static const char* const shares[] = {"1~0~0%", "~5~0%", "2~5~%"};
    keys({'0'});
    EXPECT_EQ(popupMenu(100, 100, shares, 3), 1);
    keys({'5'});
    EXPECT_EQ(popupMenu(100, 100, shares, 3), 2);
    EXPECT_EQ(menuHotkey("1~0~0%"), '0');
    EXPECT_EQ(menuHotkey("Save ~as"), 'A'); // a single '~' still marks its letter
    EXPECT_EQ(menuHotkey("plain"), 0);
    EXPECT_EQ(menuHotkey("end~"), 0);
}

TEST_F(Menus, EntriesEndAtTheFirstEmptyOneAndAtTwelve) {
    static const char* const cut[] = {"~A~lpha", "~~", "~B~eta"};
    MenuLayout layout = menuLayout(50, 50, cut, 3);
    EXPECT_EQ(layout.count, 1);
    EXPECT_EQ(layout.bottom, 50 + 10 + 10);
    pointerAt(300, 300, 0);
    keys({'b', 27}); // Beta is not in the menu
    EXPECT_EQ(popupMenu(50, 50, cut, 3), 0);

    static const char* const many[] = {"~1~", "~2~", "~3~",  "~4~",  "~5~",  "~6~",  "~7~",
                                       "~8~", "~9~", "1~0~", "1~1~", "1~2~", "1~3~", "1~4~"};
    layout = menuLayout(0, 16, many, 14);
    EXPECT_EQ(layout.count, 12);
    EXPECT_EQ(layout.right, 0 + 9 * 2 + 10);
    EXPECT_EQ(layout.bottom, 16 + 120 + 10);
    keys({'3'});
    EXPECT_EQ(popupMenu(0, 16, many, 14), 0 + 3);
}

TEST_F(Menus, EachMenuTakesClicksUpToItsBoxEdges) {
    // The entries end 5 pixels inside the box's right edge and 6 above its
    // bottom; the last pixel there is the last entry, one more is nothing.
    for (const MenuCase& menu : editorMenus) {
        const int entries = static_cast<int>(std::string(menu.hotkeys).size());
        struct Probe {
            int x, y, result;
        };
        const Probe probes[] = {
            {menu.right - 5, menu.bottom - 6, entries}, {menu.right - 4, menu.bottom - 6, 0},
            {menu.right - 5, menu.bottom - 5, 0},       {menu.left + 5, menu.top + 5, 1},
            {menu.left + 4, menu.top + 5, 0},
        };
        for (const Probe& p : probes) {
            pointerAt(p.x, p.y, 0);
            headlessQueueMouse(p.x, p.y, 1);
            headlessQueueMouse(p.x, p.y, 0);
            EXPECT_EQ(menu.open(), p.result) << menu.name << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(Menus, WaitKeyOrClick) {
    for (bool silent : {false, true}) {
        settings.Silent = silent;
        pointerAt(300, 300, 0);
        keys({'k'});
        EXPECT_EQ(waitKeyOrClick(), 0);
        EXPECT_EQ(keyWaiting(), 0) << "the key is consumed";

        headlessQueueMouse(300, 300, 0);
        headlessQueueMouse(300, 300, 0);
        headlessQueueMouse(310, 300, 2);
        headlessQueueMouse(320, 300, 2);
        headlessQueueMouse(330, 300, 0);
        EXPECT_EQ(waitKeyOrClick(), 1);
        EXPECT_EQ(mouseState.buttons, 0) << "returns only once the button is up";
        EXPECT_EQ(mouseState.mouseX, 330);
    }
    EXPECT_TRUE(headlessTones().empty());
}

} // namespace
