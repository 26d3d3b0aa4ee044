// The main loop end to end on the headless backend: keys, the mouse on the
// map and the menu bar, the menus' results.
#include <cstring>
#include <vector>

#include "editor/main_loop.h"
#include "editor/map_view.h"
#include "editor/message_line.h"
#include "editor/patterns.h"
#include "editor/tests/editor_fixture.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

constexpr int Primary = 1, Secondary = 2;
constexpr int KeyEsc = 27, KeyTab = 9, KeyShiftTab = -15, KeyAltX = -45;

// Pixel position of the middle of a level cell in the normal view at scroll (0, 0).
int cellX(int col) {
    return col * 16 + 8;
}
int cellY(int row) {
    return 16 + row * 16 + 8;
}

// Whether the message line shows exactly `text`, as showMessage draws it on
// a clear line ("" for a clear line). The screen is left as it was.
bool messageLineShows(const char* text) {
    std::vector<std::uint8_t> shown, expected;
    for (int y = 1; y <= 13; ++y)
        shown.insert(shown.end(), &framebuffer[y][430], &framebuffer[y][639]);
    clearMessage();
    showMessage(text);
    for (int y = 1; y <= 13; ++y)
        expected.insert(expected.end(), &framebuffer[y][430], &framebuffer[y][639]);
    for (int y = 1; y <= 13; ++y) std::memcpy(&framebuffer[y][430], &shown[(y - 1) * 209], 209);
    return shown == expected;
}

class MainLoopTest : public EditorTest {
  protected:
    MainLoopState state = initialLoopState();

    // One pass with the pointer held still at (x, y); every read of the pass
    // sees the same buttons, unless `thenRelease` lets a wait for the
    // release find the buttons up. A release the last pass left unread (no
    // wait took it) is forgotten: this pass says where the pointer is.
    void pass(int x, int y, int buttons = 0, bool thenRelease = false) {
        headlessClearMouseQueue();
        headlessQueueMouse(x, y, buttons);
        if (thenRelease) headlessQueueMouse(x, y, 0);
        mainLoopPass(state);
    }
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) headlessPushKey(code);
    }
    // A key in a pass with the pointer resting on the top bar.
    void keyPass(std::initializer_list<int> codes) {
        keys(codes);
        pass(600, 5);
    }
    void click(int col, int row, int buttons = Primary) {
        pass(cellX(col), cellY(row), buttons, true);
    }
};

TEST_F(MainLoopTest, ScrollKeysMoveTheViewWithinTheLevel) {
    struct Case {
        bool zoomed;
        int col, row; // before
        int key;
        int wantCol, wantRow;
        int redraw;
    };
    const Case cases[] = {
        {false, 0, 0, -77, 20, 0, RedrawMap},   // Right: half a view
        {false, 80, 0, -77, 88, 0, RedrawMap},  // ... stopped at the edge
        {false, 88, 0, -77, 88, 0, RedrawNone}, // ... nothing to move
        {false, 30, 0, -75, 10, 0, RedrawMap},  // Left
        {false, 0, 0, -80, 0, 14, RedrawMap},   // Down: 14 rows
        {false, 0, 50, -80, 0, 61, RedrawMap},
        {false, 0, 10, -72, 0, 0, RedrawMap}, // Up
        {false, 0, 0, -72, 0, 0, RedrawNone},
        {false, 40, 30, -71, 0, 0, RedrawMap},   // Home
        {false, 40, 30, -73, 88, 0, RedrawMap},  // PgUp
        {false, 40, 30, -79, 0, 61, RedrawMap},  // End
        {false, 40, 30, -81, 88, 61, RedrawMap}, // PgDn
        {false, 0, 0, 'x', 0, 0, RedrawNone},    // not a key of the table
        {true, 0, 0, -77, 0, 0, RedrawNone},     // zoomed out nothing scrolls
        {true, 0, 0, -80, 0, 0, RedrawNone},
        {true, 0, 0, -81, 0, 0, RedrawMap}, // and every corner is (0, 0)
        {true, 0, 0, -73, 0, 0, RedrawMap},
        {true, 0, 0, -79, 0, 0, RedrawMap},
    };
    for (const Case& c : cases) {
        resetViewport();
        if (c.zoomed) keyPass({KeyShiftTab});
        viewport.scrollCol = static_cast<std::int16_t>(c.col);
        viewport.scrollRow = static_cast<std::int16_t>(c.row);
        keyPass({c.key});
        EXPECT_EQ(viewport.scrollCol, c.wantCol) << "key " << c.key << " from " << c.col;
        EXPECT_EQ(viewport.scrollRow, c.wantRow) << "key " << c.key << " from " << c.row;
        EXPECT_EQ(state.redrawKind, c.redraw) << "key " << c.key;
    }
}

TEST_F(MainLoopTest, ScrolledViewIsDrawnFromTheNewPosition) {
    setCell(20, 0, 0x1840);
    setCell(21, 14, 0x3010);
    keyPass({-77});
    EXPECT_TRUE(showsTile(0, 16, 0x1840));
    keyPass({-80});
    EXPECT_TRUE(showsTile(16, 16, 0x3010));
}

TEST_F(MainLoopTest, ShiftTabZoomsOutAndBack) {
    setCell(0, 0, 0x3032);
    keyPass({KeyShiftTab});
    EXPECT_EQ(viewport.zoomedOut, 1);
    EXPECT_EQ(framebuffer[16][0], 14);
    EXPECT_EQ(framebuffer[470][100], 0);
    keyPass({KeyShiftTab});
    EXPECT_EQ(viewport.zoomedOut, 0);
    EXPECT_TRUE(showsTile(0, 16, 0x3032));
}

TEST_F(MainLoopTest, AltXQuitsAtOnceWithoutAsking) {
    setCell(0, 0, 0x1234);
    keys({KeyAltX});
    mainLoop();
    EXPECT_TRUE(headlessTones().empty());
    EXPECT_FALSE(fileExists("UNNAMED"));
}

TEST_F(MainLoopTest, ExitAndTheCloseButtonAskThroughTheQuitMenu) {
    struct Case {
        bool closeButton;
        int answer;      // typed into the Quit menu, or 0 for none
        bool closeAgain; // the close button pressed while the Quit menu is open
        bool quits;
    };
    const Case cases[] = {{false, 'n', false, false},   {false, 'y', false, true},
                          {true, 'n', false, false},    {true, 'Y', false, true},
                          {true, KeyEsc, false, false}, {true, 0, true, true},
                          {false, 0, true, true}};
    for (const Case& c : cases) {
        state = initialLoopState();
        if (c.closeButton) {
            headlessRequestClose();
            keys({'z'}); // the pass reads the first key itself
        } else {
            keys({'f', 'x'});
        }
        if (c.answer) keys({c.answer});
        // Well after the few reads that lead into the Quit menu.
        if (c.closeAgain) headlessRequestCloseAfter(30);
        pass(600, 5);
        EXPECT_EQ(state.quit, c.quits) << c.closeButton << " " << c.answer << " " << c.closeAgain;
        EXPECT_FALSE(closeRequested()) << "a close press was left over";
    }
}

TEST_F(MainLoopTest, MenuBarBoxesOpenTheirMenus) {
    struct Case {
        int x;       // pressed at (x, 5)
        int menuKey; // then typed into the menu that opens, or 0
        EditMode mode;
        int screen;
        CellCode corner; // cell (0, 0) afterwards
    };
    const Case cases[] = {
        {8, 'n', EditMode::Idle, 0, 0},             // File -> New clears the level
        {42, 'n', EditMode::Idle, 0, 0},            // File, right edge
        {44, 0, EditMode::Idle, 0, 0x1234},         // between two boxes: no menu
        {53, 'f', EditMode::FloodStart, 0, 0x1234}, // Edit -> Flood Paste
        {87, 'r', EditMode::ReplaceSearch, 0, 0x1234},
        {98, 's', EditMode::Idle, 1, 0},       // View -> Swap Screens
        {132, 'g', EditMode::Idle, 0, 0x1234}, // View -> Grid
        {203, 27, EditMode::Idle, 0, 0x1234},  // Special, dismissed
    };
    for (const Case& c : cases) {
        state = initialLoopState();
        setCell(0, 0, 0x1234);
        // The pass's own key read takes the first key; the menu the second.
        keys({'z'});
        if (c.menuKey) keys({c.menuKey});
        pass(c.x, 5, Primary, true);
        EXPECT_EQ(state.mode, c.mode) << c.x;
        EXPECT_EQ(currentScreen, c.screen) << c.x;
        EXPECT_EQ(getCell(0, 0), c.corner) << c.x;
        EXPECT_EQ(keyWaiting(), 0) << c.x;
        if (currentScreen) swapScreens();
        keyPass({KeyEsc});
        settings.EditGrid = 0;
    }
}

TEST_F(MainLoopTest, TabSwapsOnlyWhenNothingIsPendingButTheViewMenuAlways) {
    keyPass({KeyTab});
    EXPECT_EQ(currentScreen, 1);
    EXPECT_EQ(state.redrawKind, RedrawAll);
    EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, "LIBRARY.OV", 15, 0));
    keyPass({KeyTab});
    EXPECT_EQ(currentScreen, 0);

    keyPass({'e', 'f'}); // Flood Paste pending
    ASSERT_EQ(state.mode, EditMode::FloodStart);
    keyPass({KeyTab});
    EXPECT_EQ(currentScreen, 0);
    EXPECT_EQ(state.redrawKind, RedrawNone);
    keyPass({'v', 's'});
    EXPECT_EQ(currentScreen, 1);
    EXPECT_EQ(state.mode, EditMode::FloodStart);
}

TEST_F(MainLoopTest, DragCapturesAndPrimaryStampsOnlyTheStampedCellsRedrawn) {
    const CellCode a = 0x0400, b = 0x1840, c = 0x3005, d = 0x2A80;
    setCell(2, 2, a);
    setCell(3, 2, b);
    setCell(2, 3, c);
    setCell(3, 3, d);
    // Drag from (3, 3) up to (2, 2) and let go: the corners come in any order.
    pass(cellX(3), cellY(3), Secondary);
    EXPECT_EQ(state.mode, EditMode::Capture);
    std::vector<std::uint8_t> before(&framebuffer[16][0], &framebuffer[16][0] + 464 * 640);
    pass(cellX(2), cellY(2), Secondary);
    // The blinking frame never stays on the map.
    EXPECT_EQ(std::memcmp(before.data(), framebuffer[16], before.size()), 0);
    pass(cellX(2), cellY(2), 0);
    EXPECT_EQ(state.mode, EditMode::Idle);
    EXPECT_EQ(patternSize.width, 2);
    EXPECT_EQ(patternSize.height, 2);

    // Stamp at (10, 20). It redraws one cell more than the pattern right and
    // down, as the editor always has; marks beyond that survive.
    framebuffer[16 + 20 * 16][12 * 16 + 1] = 9;
    framebuffer[16 + 20 * 16][13 * 16 + 1] = 9;
    framebuffer[16 + 23 * 16 + 1][10 * 16] = 9;
    pass(cellX(10), cellY(20), Primary);
    EXPECT_EQ(state.mode, EditMode::Stamp);
    EXPECT_EQ(getCell(10, 20), a);
    EXPECT_EQ(getCell(11, 21), d);
    EXPECT_TRUE(showsTile(10 * 16, 16 + 20 * 16, a));
    EXPECT_TRUE(showsTile(11 * 16, 16 + 21 * 16, d));
    EXPECT_EQ(framebuffer[16 + 20 * 16][12 * 16 + 1], testTilePixel(0, 1, 0));
    EXPECT_EQ(framebuffer[16 + 20 * 16][13 * 16 + 1], 9);
    EXPECT_EQ(framebuffer[16 + 23 * 16 + 1][10 * 16], 9);
    // Moving with the button held leaves a trail.
    pass(cellX(30), cellY(5), Primary);
    EXPECT_EQ(getCell(31, 6), d);
    EXPECT_EQ(getCell(11, 21), d);
    pass(cellX(30), cellY(5), 0);
    EXPECT_EQ(state.mode, EditMode::Idle);
}

TEST_F(MainLoopTest, StampNearTheEdgeIsCutAtTheLevelAndTheView) {
    capturePattern(0, 0, 9, 9);
    setPatternCell(9, 9, 0x1840);
    for (int i = 0; i < 10; ++i) setPatternCell(i, 0, 0x0400);
    keyPass({-81}); // PgDn: scroll to (88, 61)
    pass((120 - 88) * 16 + 8, 16 + (85 - 61) * 16 + 8, Primary);
    EXPECT_EQ(getCell(127, 85), 0x0400);
    EXPECT_EQ(getCell(120, 89), 0);
    EXPECT_TRUE(showsTile(39 * 16, 16 + 24 * 16, 0x0400));
    pass(600, 100, 0);
}

TEST_F(MainLoopTest, EscDuringADragDropsItAndTheHeldButtonStartsAnew) {
    setCell(4, 4, 0x0400);
    setCell(8, 8, 0x1840);
    pass(cellX(4), cellY(4), Secondary);
    keys({KeyEsc});
    pass(cellX(8), cellY(8), Secondary);
    EXPECT_EQ(state.mode, EditMode::Capture);
    EXPECT_EQ(state.anchorCol, 8);
    pass(cellX(8), cellY(8), 0);
    EXPECT_EQ(patternSize.width, 1);
    EXPECT_EQ(patternSize.height, 1);
    EXPECT_EQ(getPatternCell(0, 0), 0x1840);
}

TEST_F(MainLoopTest, ShiftStepsOnePictureAndRedrawsThatCell) {
    setCell(5, 5, 0x2A80);
    // Only the stepped cell is drawn again: marks next to it stay.
    framebuffer[16 + 5 * 16][6 * 16] = 9;
    framebuffer[16 + 6 * 16][5 * 16] = 9;
    headlessSetShift(true);
    pass(cellX(5), cellY(5), Primary, true);
    EXPECT_EQ(getCell(5, 5), 0x2AA0);
    EXPECT_TRUE(showsTile(5 * 16, 16 + 5 * 16, 0x2AA0));
    EXPECT_EQ(framebuffer[16 + 5 * 16][6 * 16], 9);
    EXPECT_EQ(framebuffer[16 + 6 * 16][5 * 16], 9);
    EXPECT_EQ(state.mode, EditMode::Idle);
    // Holding the button does not step again: the step waited for the release.
    pass(cellX(5), cellY(5), 0);
    EXPECT_EQ(getCell(5, 5), 0x2AA0);
    pass(cellX(5), cellY(5), Secondary, true);
    pass(cellX(5), cellY(5), Secondary, true);
    EXPECT_EQ(getCell(5, 5), 0x2A60);
}

// A key and a press taken in one pass: the redraw covers both changes, so a
// tile step does not leave the rest of a scrolled map unpainted, and a menu
// entry does not leave the top bar of a swapped screen.
TEST_F(MainLoopTest, OnePassWithAKeyAndAPressDrawsWhatBothChanged) {
    for (int i = 0; i < LevelCells; ++i)
        workLevel->cells[i] = static_cast<CellCode>((i % 300) << 5);
    keys({-80}); // Down: half a view
    headlessSetShift(true);
    pass(cellX(3), cellY(3), Primary, true);
    headlessSetShift(false);
    ASSERT_EQ(viewport.scrollRow, 14);
    for (int row = 0; row < 29; ++row)
        for (int col = 0; col < 40; ++col)
            ASSERT_TRUE(showsTile(col * 16, 16 + row * 16, getCell(col, row + 14)))
                << col << ", " << row;

    std::strcpy(levelName[1], "LIBRARY.OV");
    keys({KeyTab}); // swap screens, and a click on View -> Grid in the same pass
    headlessQueueMouse(110, 8, Primary);
    headlessQueueMouse(110, 8, 0);
    keys({'g'});
    mainLoopPass(state);
    EXPECT_EQ(currentScreen, 1);
    EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, "LIBRARY.OV", 15, 0));
    settings.EditGrid = 0;
}

TEST_F(MainLoopTest, BothButtonsStampCaptureAndStepNothing) {
    setCell(5, 5, 0x2A80);
    patternSize = {1, 1};
    setPatternCell(0, 0, 0x0400);
    headlessSetShift(true);
    pass(cellX(5), cellY(5), Primary | Secondary);
    headlessSetShift(false);
    pass(cellX(5), cellY(5), Primary | Secondary);
    EXPECT_EQ(getCell(5, 5), 0x2A80);
    EXPECT_EQ(state.mode, EditMode::Idle);
    EXPECT_EQ(getPatternCell(0, 0), 0x0400);
}

TEST_F(MainLoopTest, CycleTileRunsThroughPictures0To473) {
    struct Case {
        CellCode code;
        int step;
        CellCode want;
    };
    const Case cases[] = {
        {0x2A80, +1, 0x2AA0},
        {0x2A80, -1, 0x2A60},
        {0x2FE0, +1, 0x3000},
        {0x3059, +1, 0x0000},
        {0x0000, -1, 0x3059},
        {0x2A9F, +1, 0x2AA0},
        {cellCodeOf(474), +1, cellCodeOf(1)},
        {cellCodeOf(474), -1, cellCodeOf(473)},
    };
    for (const Case& c : cases) {
        setCell(7, 7, c.code);
        cycleTile(7, 7, c.step);
        EXPECT_EQ(getCell(7, 7), c.want) << std::hex << c.code << " " << c.step;
    }
}

TEST_F(MainLoopTest, EditPicksWaitForAClickInTheMapAndRun) {
    // Search & Replace: the first click picks the code, the second the new one.
    setCell(1, 1, 0x0400);
    setCell(50, 50, 0x0400);
    setCell(2, 2, 0x1840);
    keyPass({'e', 'r'});
    EXPECT_EQ(state.mode, EditMode::ReplaceSearch);
    EXPECT_TRUE(messageLineShows("Select SEARCH object"));
    // The menu bar cannot be reached while a pick is pending.
    pass(20, 3);
    EXPECT_EQ(mouseState.mouseY, 16);
    std::size_t clicks = headlessTones().size();
    click(1, 1, Secondary);
    EXPECT_EQ(state.mode, EditMode::ReplaceWith);
    EXPECT_EQ(getCell(1, 1), 0x0400);
    EXPECT_TRUE(messageLineShows("Select REPLACE object"));
    EXPECT_EQ(headlessTones().size(), clicks + 1);
    click(2, 2, Primary | Secondary);
    EXPECT_EQ(state.mode, EditMode::Idle);
    EXPECT_TRUE(messageLineShows(""));
    EXPECT_EQ(headlessTones().size(), clicks + 2);
    EXPECT_EQ(getCell(1, 1), 0x1840);
    EXPECT_EQ(getCell(50, 50), 0x1840);
    EXPECT_EQ(state.redrawKind, RedrawMap);
    EXPECT_TRUE(showsTile(16, 32, 0x1840));
    pass(20, 3);
    EXPECT_EQ(mouseState.mouseY, 3);

    // Search & Paste: every cell of the picked code takes the pattern's cell.
    patternSize = {1, 1};
    setPatternCell(0, 0, 0x3005);
    keyPass({'e', 'p'});
    EXPECT_TRUE(messageLineShows("Select SEARCH object"));
    click(2, 2);
    EXPECT_TRUE(messageLineShows(""));
    EXPECT_EQ(getCell(50, 50), 0x3005);
    EXPECT_EQ(state.mode, EditMode::Idle);

    // Flood Paste fills the region around the clicked cell.
    fillGrid(0);
    for (int x = 0; x < LevelCols; ++x) setCell(x, 4, 0x2A80);
    keyPass({'e', 'f'});
    EXPECT_TRUE(messageLineShows("Select Start Position"));
    click(3, 2);
    EXPECT_TRUE(messageLineShows(""));
    EXPECT_EQ(getCell(0, 0), 0x3005);
    EXPECT_EQ(getCell(127, 3), 0x3005);
    EXPECT_EQ(getCell(5, 5), 0);
    EXPECT_EQ(state.mode, EditMode::Idle);
}

TEST_F(MainLoopTest, ZoomDuringAPickFreesTheMenuBarAndKeepsThePick) {
    keyPass({'e', 'f'});
    pass(20, 3);
    EXPECT_EQ(mouseState.mouseY, 16);
    keyPass({KeyShiftTab});
    pass(20, 3);
    EXPECT_EQ(mouseState.mouseY, 3);
    EXPECT_EQ(state.mode, EditMode::FloodStart);
    keyPass({KeyEsc});
    EXPECT_EQ(state.mode, EditMode::Idle);
}

TEST_F(MainLoopTest, QuestionMarkShowsTheCodeForOneSecond) {
    setCell(3, 3, 0x2A80);
    std::uint64_t start = headlessClockMs();
    keys({'?'});
    pass(600, 5);
    EXPECT_EQ(headlessClockMs(), start); // on the top bar: nothing
    keys({'?'});
    pass(cellX(3), cellY(3));
    EXPECT_EQ(headlessClockMs(), start + 1000);
    // The message line is clear again afterwards.
    for (int x = 430; x <= 638; ++x) ASSERT_EQ(framebuffer[8][x], 7) << x;
}

TEST_F(MainLoopTest, FileNewOnTheLibraryClearsItAndKeepsItsName) {
    libraryLevel->cells[100] = 0x1840;
    workLevel->cells[100] = 0x1840;
    keyPass({KeyTab});
    keyPass({'f', 'n'});
    EXPECT_EQ(libraryLevel->cells[100], 0);
    EXPECT_EQ(workLevel->cells[100], 0x1840);
    EXPECT_STREQ(levelName[1], "LIBRARY.OV");
}

TEST_F(MainLoopTest, SpecialOperationsRedrawTheMap) {
    // Thin and Thicken are abandoned in their first dialog; the map is
    // redrawn all the same.
    for (int key : {'m', 'g', 't', 'h'}) {
        keyPass({'s', key, KeyEsc, KeyEsc});
        EXPECT_EQ(state.redrawKind, RedrawMap) << char(key);
        while (keyWaiting()) pass(600, 5);
    }
}

} // namespace
