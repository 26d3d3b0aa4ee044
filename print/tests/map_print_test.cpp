/*
 * Checks the picture-to-byte table, then the page layout from mapPrintBytes, then printMap end to
 * end against the headless printer. The layout tests work from the fixed page shape: heading, 90
 * rows of 128 characters plus CR LF (130 bytes each), one form feed. The PrintMap fixture swaps
 * the ui hooks for lambdas that log each call to a shared events list, so tests compare the exact
 * order of messages, beeps and waits. Its TearDown restores hooks, grids, settings and headless
 * state so later tests start clean.
 */
#include "print/map_print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/headless.h"
#include "print/print_char_table.h"

namespace {

using ByteVector = std::vector<std::uint8_t>;

// The caller keeps from + count within bytes.
std::string text(const ByteVector& bytes, std::size_t from, std::size_t count) {
    return std::string(bytes.begin() + from, bytes.begin() + from + count);
}

// The cases sit on the run boundaries: below 0x3000 the picture is the code shifted right by 5, so
// 0x1800 is 6144 / 32 = 192.
TEST(PrintChars, PicturesPrintAsTheirCharacters) {
    struct Case {
        CellCode code;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {0x0000, 0x20}, // background
        {0x17E0, 0x20}, // last background picture (191)
        {0x1800, 0xB1}, // first solid picture (192)
        {0x2A80, 0xB2}, // OutsideCode, picture 340
        {0x2A9F, 0xB2}, // low bits of a tile code do not matter
        {cellCodeOf(219), 0xB1}, {cellCodeOf(220), 0xB2},
        {cellCodeOf(383), 0xB2}, {0x3000, 0xFE}, // first object
        {0x3028, 0x20},                          // picture 424, an object that prints blank
        {0x3032, 0xCE},                          // picture 434
        {0x3059, 0xC2},                          // picture 473
        {0x305A, 0xB1},                          // 474
        {0x30FF, 0xB1},                          // past the last picture: shows, and prints, as 474
        {0xFF19, 0xC4}, // only the low byte of an object code counts: 384 + 25 = 409
    };
    for (const Case& c : cases)
        EXPECT_EQ(printCharOf(c.code), c.byte) << std::hex << "code 0x" << c.code;
}

class MapPrintBytes : public ::testing::Test {
  protected:
    // A zeroed grid prints every cell as a blank (picture 0), so only the cells a test sets
    // differ.
    void SetUp() override {
        for (CellCode& cell : grid.cells) cell = 0;
    }
    LevelGrid grid;
    // The seconds (41) never print: this gives 03/05/1994 09:07.
    LocalDateTime when{1994, 3, 5, 9, 7, 41};
};

TEST_F(MapPrintBytes, PageIsHeadingNinetyLinesFormFeed) {
    // Corners and edges: first and last column of row 0, and a cell on the last row, 89.
    setGridCell(grid, 0, 0, 0x3000);
    setGridCell(grid, 127, 0, 0x1800);
    setGridCell(grid, 5, 89, 0x2A80);
    ByteVector bytes = mapPrintBytes(grid, "UNNAMED", when, "", "");

    const std::string heading =
        "\r\nOrvandel 2.0 Map Print  -  UNNAMED  -  03/05/1994 09:07\r\n\r\n";
    // Empty setup and end strings add nothing; 130 is 128 characters plus CR LF, and 1 is the form
    // feed.
    ASSERT_EQ(bytes.size(), heading.size() + 90 * 130 + 1);
    EXPECT_EQ(text(bytes, 0, heading.size()), heading);
    for (int row = 0; row < 90; ++row) {
        // Row r starts at heading + r * 130, so its CR sits at +128; for row 1 that is heading +
        // 258.
        std::size_t end = heading.size() + row * 130 + 128;
        ASSERT_EQ(bytes[end], '\r') << "row " << row;
        ASSERT_EQ(bytes[end + 1], '\n') << "row " << row;
    }
    EXPECT_EQ(bytes[heading.size()], 0xFE);
    // Cell (1, 0) was left at zero.
    EXPECT_EQ(bytes[heading.size() + 1], 0x20);
    EXPECT_EQ(bytes[heading.size() + 127], 0xB1);
    // Row 89, column 5: heading + 89 * 130 + 5.
    EXPECT_EQ(bytes[heading.size() + 89 * 130 + 5], 0xB2);
    EXPECT_EQ(bytes.back(), '\f');
}

TEST_F(MapPrintBytes, SetupAndEndStringsBracketThePageAsTheyStand) {
    // Printer strings carry raw control bytes and keep their spaces.
    ByteVector bytes = mapPrintBytes(grid, "LIBRARY.OV", when,
                                     "\x1b"
                                     "E ",
                                     "\x1b@");
    // The literal is split because a hex escape swallows every following hex digit, and 'E' is
    // one; the setup's trailing space stays, then the heading's CR LF follows directly.
    EXPECT_EQ(text(bytes, 0, 5), "\x1b"
                                 "E \r\n");
    // The end string follows the form feed with nothing in between.
    EXPECT_EQ(text(bytes, bytes.size() - 3, 3), "\f\x1b@");
    EXPECT_NE(text(bytes, 0, 80).find("  -  LIBRARY.OV  -  "), std::string::npos);
}

TEST_F(MapPrintBytes, TimeFieldsKeepTwoDigits) {
    struct Case {
        LocalDateTime when;
        const char* printed;
    };
    const Case cases[] = {
        {{2026, 12, 31, 0, 5, 0}, "12/31/2026 00:05"},
        {{2000, 1, 2, 23, 59, 59}, "01/02/2000 23:59"},
    };
    for (const Case& c : cases) {
        ByteVector bytes = mapPrintBytes(grid, "A", c.when, "", "");
        // Offset 35 is the 2-byte line end, the 27 bytes up to the name, the 1-byte name and the
        // 5-byte separator; hour 0 and month 1 still print as two digits.
        EXPECT_EQ(text(bytes, 35, 16), c.printed); // after "\r\nOrvandel 2.0 Map Print  -  A  -  "
    }
}

TEST_F(MapPrintBytes, LongNamesGoInWhole) {
    // lvltool prints file names longer than the editor's 12 characters.
    const std::string name(240, 'N');
    ByteVector bytes = mapPrintBytes(grid, name.c_str(), when, "", "");
    const std::string heading =
        "\r\nOrvandel 2.0 Map Print  -  " + name + "  -  03/05/1994 09:07\r\n\r\n";
    EXPECT_EQ(text(bytes, 0, heading.size()), heading);
    // The page grows by exactly the name's length.
    EXPECT_EQ(bytes.size(), heading.size() + 90 * 130 + 1);
}

// printMap on the headless printer, talking through recording hooks.
std::vector<std::string> events;

class PrintMap : public ::testing::Test {
  protected:
    // events lives at namespace level, so the capture-less hook lambdas can append to it.
    void SetUp() override {
        headlessReset();
        headlessSetDateTime(when, 0);
        resetSettings();
        ASSERT_EQ(allocateGrids(), 0);
        events.clear();
        uiHooks.showMessage = [](const char* t) { events.push_back(std::string("show ") + t); };
        uiHooks.clearMessage = [] { events.push_back("clear"); };
        uiHooks.errorBeep = [] { events.push_back("beep"); };
        uiHooks.waitKeyOrClick = [] { events.push_back("wait"); };
    }
    void TearDown() override {
        resetUiHooks();
        freeGrids();
        resetSettings();
        headlessReset();
    }
    // The headless clock is set to this, so headings read 07/14/2026 00:05.
    LocalDateTime when{2026, 7, 14, 0, 5, 30};
};

TEST_F(PrintMap, ReadyPrinterGetsExactlyThePage) {
    std::strcpy(settings.PrinterStart, "\x1b"
                                       "E");
    std::strcpy(settings.PrinterEnd, "\x1b@");
    fillGrid(0x2A80);
    setCell(3, 4, 0x3032);

    printMap("KORMATH1.KZ1");

    // Comparing against mapPrintBytes with the same grid and strings shows printMap sends nothing
    // beyond the page.
    EXPECT_EQ(headlessPrinterBytes(), mapPrintBytes(*activeGrid, "KORMATH1.KZ1", when,
                                                    "\x1b"
                                                    "E",
                                                    "\x1b@"));
    const std::string start =
        "\x1b"
        "E\r\nOrvandel 2.0 Map Print  -  KORMATH1.KZ1  -  07/14/2026 00:05\r\n\r\n";
    EXPECT_EQ(text(headlessPrinterBytes(), 0, start.size()), start);
    // Success shows the message and clears it, with no beep or wait.
    EXPECT_EQ(events, (std::vector<std::string>{"show Printing...", "clear"}));
}

TEST_F(PrintMap, PrinterNotReadyGetsNothingAndTheUserIsTold) {
    headlessSetPrinterReady(false);
    // A setup string is set so the empty output proves even it was held back.
    std::strcpy(settings.PrinterStart, "START");

    printMap("UNNAMED");

    EXPECT_TRUE(headlessPrinterBytes().empty());
    // After "Printing..." comes the error report's own sequence: clear, show, beep, wait, clear.
    EXPECT_EQ(events, (std::vector<std::string>{"show Printing...", "clear", "show PRINTER ERROR!",
                                                "beep", "wait", "clear"}));
}

} // namespace
