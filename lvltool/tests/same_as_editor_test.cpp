// lvltool gives exactly the editor's results: the editor runs here on the
// headless backend, driven by keys and clicks as a user drives it, and its
// screen, printer bytes and levels are compared with what the program makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/main_loop.h"
#include "editor/map_view.h"
#include "editor/startup.h"
#include "editor/tests/editor_fixture.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "ops/maze.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "tools/demo/demo_levels.h"

namespace {

// The program under test; lvltool puts it in front of each argument list as argv[0].
const std::string program = LVLTOOL_PROGRAM;

// Special keys are pushed to the headless keyboard as these codes, and letters as their own
// character codes.
constexpr int KeyHome = -71, KeyPgUp = -73, KeyEnd = -79, KeyPgDn = -81, KeyRight = -77,
              KeyDown = -80, KeyShiftTab = -15;

// Returns the exit status, output and error text that runProgram gathered.
RunResult lvltool(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    return runProgram(args);
}

// Serialises a freshly built sample level into a LevelFileBytes-long buffer, so both sides load
// the same bytes from disk.
Bytes sampleLevel() {
    auto grid = std::make_unique<LevelGrid>();
    buildSampleLevel(*grid);
    Bytes bytes(LevelFileBytes);
    gridToBytes(*grid, bytes.data());
    return bytes;
}

// The editor's working level in the same file format, so it can be compared byte for byte with
// files lvltool wrote.
Bytes workLevelBytes() {
    Bytes bytes(LevelFileBytes);
    gridToBytes(*workLevel, bytes.data());
    return bytes;
}

// A picture read back by a PNG reader that shares no code with ours.
struct Rgb {
    int width = 0, height = 0;
    std::string pixels;
    // Packs the pixel as 0xRRGGBB, the form egaPalette entries take. Rows are width * 3 bytes with
    // no padding, so (2, 1) in a 640-wide picture starts at byte (640 + 2) * 3 = 1926.
    std::uint32_t at(int x, int y) const {
        const auto* p = reinterpret_cast<const unsigned char*>(&pixels[(y * width + x) * 3]);
        return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

Rgb readBack(const std::string& png) {
    // An outside Python script turns the PNG into a binary PPM file next to it.
    RunResult r = runProgram({"/usr/bin/python3", READ_PNG_SCRIPT, png, png + ".ppm"});
    EXPECT_EQ(r.status, 0) << r.errors;
    std::ifstream in(png + ".ppm", std::ios::binary);
    std::string magic;
    Rgb picture;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    // Skips the single whitespace byte that ends the header; without it the pixels would start one
    // byte early.
    in.get();
    picture.pixels.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(magic, "P6");
    // Three bytes per pixel, so at() stays within the string for any in-range (x, y).
    EXPECT_EQ(picture.pixels.size(), std::size_t(picture.width) * picture.height * 3);
    return picture;
}

// The editor's map area against the picture, its top-left cell at the
// picture's (left, top): the first pixel that differs, or "".
std::string compareMapArea(const Rgb& picture, int left, int top, int height) {
    // Compares every framebuffer row of the map area, full screen width, through the palette. The
    // message gives screen coordinates, so a failure points at the editor's pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (egaPalette[framebuffer[MapTop + y][x]] != picture.at(left + x, top + y))
                return "screen pixel (" + std::to_string(x) + ", " + std::to_string(MapTop + y) +
                       ")";
    return "";
}

class SameAsEditor : public EditorBareTest {
  protected:
    // Starts the editor as a user does, on a level in the current directory.
    void startEditor() {
        // initEditor's console output is captured and thrown away.
        testing::internal::CaptureStdout();
        const int result = initEditor();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 0);
        headlessSetIdleLimit(20000);
        // The menu operations act on activeGrid, and workLevelBytes reads workLevel, so the two
        // must be the same grid.
        activeGrid = workLevel;
        ASSERT_EQ(loadLevel("KORMATH1.KZ1", true), 0);
        std::strcpy(levelName[0], "KORMATH1.KZ1");
        std::strcpy(levelName[1], "LIBRARY.OV");
        redrawView(RedrawAll);
        // A fresh loop state for each start, since some tests start the editor more than once.
        loop_ = initialLoopState();
    }
    // Keys as a user types them, with the pointer resting on the top bar.
    void type(std::initializer_list<int> codes) {
        for (int code : codes) headlessPushKey(code);
        // Each pass takes input; a resting pointer at (300, 8) with no button is queued before
        // every pass. There are at most 20 passes, and the assert fails if keys are left over.
        for (int n = 0; n < 20 && keyWaiting(); ++n) {
            headlessQueueMouse(300, 8, 0);
            mainLoopPass(loop_);
        }
        ASSERT_EQ(keyWaiting(), 0);
    }
    // A click on the level cell (x, y) of the normal view at scroll (0, 0).
    void click(int x, int y) {
        // Cells are 16 pixels square below MapTop; cell (5, 28) is pressed and released at (88,
        // MapTop + 456).
        headlessQueueMouse(x * 16 + 8, MapTop + y * 16 + 8, 1);
        headlessQueueMouse(x * 16 + 8, MapTop + y * 16 + 8, 0);
        mainLoopPass(loop_);
    }
    MainLoopState loop_{};
};

TEST_F(SameAsEditor, RenderShowsTheMapAreaAtEveryScrollPosition) {
    writeFile("KORMATH1.KZ1", sampleLevel());
    // Options are put in different places in the argument lists to check that their position does
    // not matter.
    for (auto args : {std::vector<std::string>{"render", "KORMATH1.KZ1", "normal.png"},
                      {"render", "KORMATH1.KZ1", "grid.png", "--grid"},
                      {"render", "--zoomed-out", "KORMATH1.KZ1", "zoomed.png"},
                      {"render", "KORMATH1.KZ1", "zoomed-grid.png", "--zoomed-out", "--grid"}}) {
        RunResult r = lvltool(args);
        ASSERT_EQ(r.status, 0) << r.errors;
    }
    startEditor();
    struct View {
        std::initializer_list<int> keys;
        int col, row;
    };
    // Views run in order, each from where the last left off, with the scroll expected after its
    // keys. Two Downs of 14 rows plus one Right give (20, 28).
    const View views[] = {{{KeyHome}, 0, 0},
                          {{KeyRight}, 20, 0},
                          {{KeyDown}, 20, 14},
                          {{KeyPgUp}, 88, 0},
                          {{KeyEnd}, 0, 61},
                          {{KeyPgDn}, 88, 61},
                          {{KeyHome, KeyDown, KeyDown, KeyRight}, 20, 28}};
    for (const char* png : {"normal.png", "grid.png"}) {
        const Rgb picture = readBack(png);
        // The whole level at 16 pixels per cell: 128 * 16 by 90 * 16.
        ASSERT_EQ(picture.width, 2048);
        ASSERT_EQ(picture.height, 1440);
        for (const View& v : views) {
            type(v.keys);
            ASSERT_EQ(viewport.scrollCol, v.col);
            ASSERT_EQ(viewport.scrollRow, v.row);
            // The picture is offset by scroll * 16; 464 rows cover 29 cell rows of the map area.
            EXPECT_EQ(compareMapArea(picture, v.col * 16, v.row * 16, 464), "")
                << png << " at scroll " << v.col << "," << v.row;
        }
        type({'V', 'G'}); // the grid on for the second picture
    }
    // Shift-Tab must switch to the zoomed-out view before the zoomed pictures are compared.
    type({KeyShiftTab});
    ASSERT_TRUE(viewport.zoomedOut);
    for (const char* png : {"zoomed.png", "zoomed-grid.png"}) {
        const Rgb picture = readBack(png);
        // 5 pixels per cell, so the whole level fits and no scrolling is needed.
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 450);
        EXPECT_EQ(compareMapArea(picture, 0, 0, 450), "") << png;
        type({'V', 'G'});
    }
}

TEST_F(SameAsEditor, PrintSendsTheBytesOfFilePrint) {
    writeFile("KORMATH1.KZ1", sampleLevel());
    writeText("orvandel.cfg", "PrinterStart=\x1B@\x1B(s16.67H\nPrinterEnd=\x1B"
                              "E\n");
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); // 2023-11-14 22:13:20 UTC
    RunResult r = lvltool({"print", "KORMATH1.KZ1"});
    ::unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(r.status, 0) << r.errors;

    // The headless clock is set to the moment SOURCE_DATE_EPOCH gave lvltool, so any date in the
    // output matches.
    headlessSetDateTime({2023, 11, 14, 22, 13, 20}, 1700000000);
    startEditor();
    type({'F', 'P'});
    const std::vector<std::uint8_t>& printed = headlessPrinterBytes();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(r.output, std::string(printed.begin(), printed.end()));
}

// Each changing command with --seed N against the editor started with
// ORVANDEL_SEED=N running the same menu entry first.
TEST_F(SameAsEditor, ChangingCommandsGiveTheEditorsLevel) {
    struct Case {
        std::vector<std::string> args;
        std::initializer_list<int> keys;
        const char* seed;
    };
    // mirror takes no seed, and the editor then starts with ORVANDEL_SEED=0. 4294967295, the
    // largest unsigned 32-bit value, checks that both sides read the same seed.
    const Case cases[] = {
        {{"mirror"}, {'S', 'M'}, nullptr},
        {{"maze"}, {'S', 'G'}, "77"},
        {{"maze"}, {'S', 'G'}, "4294967295"},
        {{"change", "everything", "100"}, {'S', 'C', 'E', '0'}, "5"},
        {{"change", "food", "30"}, {'S', 'C', 'F', '3'}, "6"},
        {{"scramble", "bonuses", "100"}, {'S', 'S', 'B', '0'}, "7"},
        {{"scramble", "everything", "60"}, {'S', 'S', 'E', '6'}, "8"},
        {{"thin", "techbots", "50"}, {'S', 'T', 'T', '5'}, "9"},
        {{"thicken", "everything", "100"}, {'S', 'H', 'E', '0'}, "10"},
        {{"thicken", "bonuses", "10"}, {'S', 'H', 'B', '1'}, "11"},
    };
    const Bytes level = sampleLevel();
    for (const Case& c : cases) {
        // Each case starts from the sample level.
        writeFile("KORMATH1.KZ1", level);
        std::vector<std::string> args = c.args;
        // For example, change food 30 becomes change KORMATH1.KZ1 -o out.kz1 food 30 --seed 6.
        args.insert(args.begin() + 1, {"KORMATH1.KZ1", "-o", "out.kz1"});
        if (c.seed) args.insert(args.end(), {"--seed", c.seed});
        RunResult r = lvltool(args);
        ASSERT_EQ(r.status, 0) << r.errors;

        ::setenv("ORVANDEL_SEED", c.seed ? c.seed : "0", 1);
        startEditor();
        ::unsetenv("ORVANDEL_SEED");
        type(c.keys);
        // Guards against an empty match where neither side changed anything.
        EXPECT_NE(workLevelBytes(), level) << c.args[0] << " changed nothing to compare";
        EXPECT_EQ(readFile("out.kz1"), workLevelBytes())
            << c.args[0] << " seed " << (c.seed ? c.seed : "none");
        testing::internal::CaptureStdout();
        // The editor is shut down before the next case starts it again.
        shutDownEditor();
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(SameAsEditor, ReplaceIsSearchAndReplace) {
    writeFile("KORMATH1.KZ1", sampleLevel());
    startEditor();
    // The source and target codes are taken from the level itself; they must differ for the
    // replacement to show.
    const CellCode from = getCell(0, 0), to = getCell(5, 28);
    ASSERT_NE(from, to);
    type({'E', 'R'});
    click(0, 0);
    click(5, 28);
    char fromText[8], toText[8];
    // The first code is written as bare uppercase hex and the second as 0x with four lowercase
    // digits, so lvltool reads both forms; 0x1180 would be 1180 and 0x1180.
    std::snprintf(fromText, sizeof fromText, "%X", from);
    std::snprintf(toText, sizeof toText, "0x%04x", to);
    // Without -o the file is rewritten in place, which is what gets compared.
    RunResult r = lvltool({"replace", "KORMATH1.KZ1", fromText, toText});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(readFile("KORMATH1.KZ1"), workLevelBytes());
}

TEST_F(SameAsEditor, MazeWithoutActivesSkipsThatPhase) {
    writeFile("KORMATH1.KZ1", sampleLevel());
    ASSERT_EQ(lvltool({"maze", "KORMATH1.KZ1", "--no-actives", "--seed", "42"}).status, 0);
    ASSERT_EQ(allocateGrids(), 0);
    // The same seed with generateMaze(0) must give lvltool's file byte for byte.
    seedRandom(42);
    generateMaze(0);
    EXPECT_EQ(readFile("KORMATH1.KZ1"), workLevelBytes());
    seedRandom(42);
    generateMaze(1);
    // With actives placed, the same seed must give a different level, so the skipped phase is
    // shown to matter.
    EXPECT_NE(readFile("KORMATH1.KZ1"), workLevelBytes());
}

} // namespace
