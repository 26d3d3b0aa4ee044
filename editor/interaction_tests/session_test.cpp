// The interaction parts driven end to end through the editor's own main loop
// on the headless backend: scripted keys and pointer states, one pass at a
// time, checked on the grid, the files, the printer and the screen.
#include <gtest/gtest.h>


#include <cstring>
#include <filesystem>

#include "editor/main_loop.h"
#include "editor/map_view.h"
#include "editor/message_line.h"
#include "editor/patterns.h"
#include "editor/tests/editor_fixture.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "print/map_print.h"

namespace {

using Screen = std::vector<std::uint8_t>;

Screen screenNow() {
    return Screen(&framebuffer[0][0], &framebuffer[0][0] + ScreenWidth * ScreenHeight);
}

// The map area only: the status fields on the top bar follow the pointer.
Screen mapNow() {
    return Screen(&framebuffer[16][0], &framebuffer[0][0] + ScreenWidth * ScreenHeight);
}

class Session : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        headlessSetIdleLimit(20000);
        loop = initialLoopState();
    }

    // One pass with the pointer in this state (it stays there afterwards).
    void pass(int x, int y, int buttons) {
        headlessQueueMouse(x, y, buttons);
        mainLoopPass(loop);
    }
    // Passes until every queued key and pointer state is used.
    void drain() {
        for (int n = 0; n < 50 && (keyWaiting() || headlessMouseQueueLength() > 0); ++n)
            mainLoopPass(loop);
        ASSERT_EQ(keyWaiting(), 0);
        ASSERT_EQ(headlessMouseQueueLength(), 0u);
    }
    void type(std::initializer_list<int> codes) {
        for (int code : codes) headlessPushKey(code);
    }
    // The screen cell's centre in pixels, in the normal view at scroll (0, 0).
    static int px(int col) { return col * 16 + 8; }
    static int py(int row) { return 16 + row * 16 + 8; }

    MainLoopState loop;
};

TEST_F(Session, DragWithTheSecondaryButtonCapturesAndTheFrameIsNotLeft) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) setCell(x, y, static_cast<CellCode>(cellCodeOf(y * 8 + x)));
    redrawView(RedrawMap);
    const Screen map = mapNow();

    pass(px(5), py(4), 0);
    pass(px(5), py(4), 2); // anchor at (5, 4)
    pass(px(3), py(6), 2); // dragged to (3, 6)
    pass(px(2), py(7), 2); // and on to (2, 7)
    EXPECT_TRUE(mapNow() == map) << "the selection frame stayed on the screen";
    pass(px(2), py(7), 0); // released: the rectangle is the pattern

    EXPECT_EQ(loop.mode, EditMode::Idle);
    ASSERT_EQ(patternSize.width, 4);
    ASSERT_EQ(patternSize.height, 4);
    EXPECT_EQ(getPatternCell(0, 0), getCell(2, 4));
    EXPECT_EQ(getPatternCell(3, 3), getCell(5, 7));

    // A click with the primary button stamps it, and shows the stamped cells.
    pass(px(20), py(10), 1);
    pass(px(20), py(10), 0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(getCell(20 + i, 10 + j), getCell(2 + i, 4 + j));
            ASSERT_TRUE(showsTile((20 + i) * 16, 16 + (10 + j) * 16, getCell(2 + i, 4 + j)));
        }
}

TEST_F(Session, SwapsWithTabKeepEachScreensPlaceAndName) {
    settings.LinkCursors = 0;
    type({-80}); // Down: 14 rows
    pass(300, 300, 0);
    ASSERT_EQ(viewport.scrollRow, 14);
    type({9});
    pass(300, 300, 0);
    EXPECT_EQ(currentScreen, 1);
    EXPECT_EQ(activeGrid, libraryLevel);
    EXPECT_EQ(viewport.scrollRow, 0);
    EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, "LIBRARY.OV", 15, 0));
    type({9});
    pass(300, 300, 0);
    EXPECT_EQ(currentScreen, 0);
    EXPECT_EQ(viewport.scrollRow, 14);
    EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, "UNNAMED", 15, 0));

    settings.LinkCursors = 1;
    type({9});
    pass(300, 300, 0);
    EXPECT_EQ(currentScreen, 1);
    EXPECT_EQ(viewport.scrollRow, 14);
}

TEST_F(Session, PressOnAnotherTitleWhileAMenuIsOpenOpensThatMenu) {
    const Screen before = mapNow();
    headlessQueueMouse(20, 8, 1); // press on "File": the File menu opens
    headlessQueueMouse(20, 8, 0); // its opening click comes up
    // A press on "Edit", held for a few reads: File closes, Edit opens.
    for (int n = 0; n < 3; ++n) headlessQueueMouse(65, 8, 1);
    headlessQueueMouse(65, 8, 0);
    headlessQueueMouse(60, 45, 1); // Flood Paste, the third band of Edit
    headlessQueueMouse(60, 45, 0);
    drain();

    EXPECT_EQ(loop.mode, EditMode::FloodStart);
    // Both menus are gone from the map they were drawn over.
    EXPECT_TRUE(mapNow() == before);
}

TEST_F(Session, SaveAsWithATypedName) {
    std::filesystem::create_directory("levels");
    std::strcpy(settings.LevelPath, "LEVELS\\");
    setCell(0, 0, 0x2A80);
    setCell(127, 89, 0x3032);
    type({'f', 'a', '7', 'q'}); // File, Save As, AutoFilename makes KORMATH7.KZQ
    pass(300, 300, 0);

    EXPECT_STREQ(levelName[0], "KORMATH7.KZQ");
    Bytes saved = readFile("levels/KORMATH7.KZQ");
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(LevelFileBytes));
    EXPECT_EQ(saved[0], 0x80);
    EXPECT_EQ(saved[1], 0x2A);
    EXPECT_EQ(saved[LevelFileBytes - 2], 0x32);
    EXPECT_EQ(saved[LevelFileBytes - 1], 0x30);
    EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, "KORMATH7.KZQ", 15, 0));
}

TEST_F(Session, FailedSaveLeavesTheOldFileAndAClearLine) {
    writeFile("UNNAMED", Bytes(100, 7));
    fillGrid(0x2A80);
    redrawView(RedrawAll);
    const Screen before = screenNow();
    const std::size_t tones = headlessTones().size();
    type({'f', 's', 13}); // File, Save; Enter acknowledges the error

    // The disk fills up after 1000 bytes.
    {
        FileSizeLimit diskFull(1000);
        pass(320, 8, 0);
    }

    EXPECT_EQ(readFile("UNNAMED"), Bytes(100, 7));
    EXPECT_EQ(listDir("."), (std::vector<std::string>{"UNNAMED", "orvandel.dat"}));
    EXPECT_EQ(keyWaiting(), 0);
    EXPECT_TRUE(screenNow() == before) << "the error message was left on the line";
    EXPECT_EQ(headlessTones().size(), tones + 3);
}

TEST_F(Session, OpenAShortFileThenPrintIt) {
    writeFile("SHORT.KZ", Bytes{0x00, 0x30, 0x00, 0x18});
    fillGrid(0x2A80);
    settings.AutoFilename = 0;
    type({'f', 'o', 's', 'h', 'o', 'r', 't', '.', 'k', 'z', 13});
    pass(300, 300, 0);
    ASSERT_STREQ(levelName[0], "SHORT.KZ");
    EXPECT_EQ(getCell(0, 0), 0x3000);
    EXPECT_EQ(getCell(1, 0), 0x1800);
    EXPECT_EQ(getCell(2, 0), 0x2A80);
    EXPECT_TRUE(showsTile(0, 16, 0x3000));

    const LocalDateTime when{2026, 3, 5, 9, 7, 0};
    headlessSetDateTime(when, 0);
    type({'f', 'p'});
    pass(300, 300, 0);
    EXPECT_EQ(headlessPrinterBytes(), mapPrintBytes(*workLevel, "SHORT.KZ", when, "", ""));

    // A printer that is not ready: nothing more is sent, a key ends the wait.
    headlessSetPrinterReady(false);
    const std::size_t sent = headlessPrinterBytes().size();
    type({'f', 'p', ' '});
    pass(300, 300, 0);
    EXPECT_EQ(headlessPrinterBytes().size(), sent);
    EXPECT_EQ(keyWaiting(), 0);
}

} // namespace
