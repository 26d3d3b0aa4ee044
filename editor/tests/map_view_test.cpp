// The screen as the map view draws it: top bar, fields, tiles and blocks.
#include <cstring>

#include "editor/hotkey_text.h"
#include "editor/map_view.h"
#include "editor/tests/editor_fixture.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"

namespace {

// Puts the pointer somewhere and lets the next reads see it.
void pointAt(int x, int y, int buttons = 0) {
    // The queued entry only reaches mouseState through readMouse, which the last test shows also
    // clamps it to the map while zoomed out.
    headlessQueueMouse(x, y, buttons);
    readMouse();
}

// A level whose cells show where they are: every cell a different picture.
CellCode positionCode(int x, int y) {
    // Pictures 0 to 473 from x + 3y: cell (5, 12) gets picture 41. Neighbours across differ by one
    // and neighbours down by three, so a shifted drawing shows up.
    return cellCodeOf(static_cast<TileIndex>((x + 3 * y) % 474));
}
void fillWithPositions() {
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) setCell(x, y, positionCode(x, y));
}

// The dotted grid line repeats every four pixels: two on (i mod 4 is 0 or 1), then two off.
bool dotOn(int i) {
    return i % 4 < 2;
}

using MapViewTest = EditorTest;

TEST_F(MapViewTest, TopBarHasItsEdgesTitlesAndNameField) {
    struct Pixel {
        int x, y, colour;
    };
    // Bevel checks: white (15) on the top and left edges of the bar, dark grey (8) on the right
    // and bottom, a black line at y 15 under the bar, and grey 7 inside. The name field from x 215
    // to 314 is sunk, with dark grey top and left, white bottom and right, and black inside.
    const Pixel pixels[] = {
        {0, 0, 15},   {638, 0, 15},  {639, 0, 8},  {0, 14, 15},   {1, 14, 8},  {639, 14, 8},
        {0, 15, 0},   {639, 15, 0},  {320, 8, 7},  {600, 8, 7},   {215, 2, 8}, {314, 2, 8},
        {215, 11, 8}, {215, 12, 15}, {314, 3, 15}, {314, 12, 15}, {216, 3, 0},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(framebuffer[p.y][p.x], p.colour) << "at " << p.x << "," << p.y;
    // Titles: the hotkey letter white over a black shadow, the rest black.
    EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, "UNNAMED", 15, 0));
    // Full-screen masks, indexed y * ScreenWidth + x, of the pixels the text would set at that
    // spot. Only those pixels are checked, so the background around the glyphs does not matter.
    std::vector<std::uint8_t> f = textMask(10, 4, "F");
    std::vector<std::uint8_t> ile = textMask(19, 4, "i");
    for (int y = 4; y < 12; ++y)
        for (int x = 10; x < 18; ++x)
            if (f[y * ScreenWidth + x]) {
                EXPECT_EQ(framebuffer[y][x], 15);
            }
    for (int y = 4; y < 12; ++y)
        for (int x = 19; x < 27; ++x)
            if (ile[y * ScreenWidth + x]) {
                EXPECT_EQ(framebuffer[y][x], 0);
            }
}

TEST_F(MapViewTest, HotkeyTextMarksTheLetterBetweenTildes) {
    // Tildes are not counted: "1~0~0%" shows four characters and "~" none.
    EXPECT_EQ(hotkeyTextLength("1~0~0%"), 4);
    EXPECT_EQ(hotkeyTextLength("~"), 0);
    // A grey 7 screen, so the background pixels of the text can be told apart from both the black
    // letters and the white hotkey.
    std::memset(framebuffer, 7, sizeof framebuffer);
    drawHotkeyText(10, 304, "E~x~it");
    struct Glyph {
        int x, y;
        const char* text;
        int colour;
    };
    // "x" at 19 with its shadow one pixel down and right; "it" at 28 and 37.
    const Glyph glyphs[] = {{10, 304, "E", 0}, {28, 304, "i", 0}, {37, 304, "t", 0}};
    for (const Glyph& g : glyphs)
        EXPECT_TRUE(boxShowsText(g.x, g.y, g.x + 7, g.y + 7, g.x, g.y, g.text, g.colour, 7))
            << g.text;
    std::vector<std::uint8_t> x = textMask(19, 304, "x");
    std::vector<std::uint8_t> shadow = textMask(20, 305, "x");
    for (int y = 300; y < 316; ++y)
        for (int px = 18; px < 28; ++px) {
            // A pixel of the letter is white even where the shadow would lie; a shadow pixel alone
            // is black; everything else stays 7.
            int want = x[y * ScreenWidth + px] ? 15 : shadow[y * ScreenWidth + px] ? 0 : 7;
            EXPECT_EQ(framebuffer[y][px], want) << px << "," << y;
        }
}

TEST_F(MapViewTest, NormalViewShowsEveryVisibleCellsPicture) {
    fillWithPositions();
    // With scroll (7, 5), screen cell (c, r) at (c * 16, 16 + r * 16) must show level cell (7 + c,
    // 5 + r).
    viewport.scrollCol = 7;
    viewport.scrollRow = 5;
    redrawView(RedrawMap);
    for (int r = 0; r < 29; ++r)
        for (int c = 0; c < 40; ++c)
            ASSERT_TRUE(showsTile(c * 16, 16 + r * 16, positionCode(7 + c, 5 + r)))
                << c << "," << r;
}

TEST_F(MapViewTest, GridDrawsDottedTopAndLeftEdgesOfEachCell) {
    fillWithPositions();
    settings.EditGrid = 1;
    redrawView(RedrawMap);
    // The first, middle and last rows and columns of the view are checked, so both the grid's
    // start and its cutoff are covered.
    for (int r : {0, 13, 28})
        for (int c : {0, 21, 39}) {
            int x = c * 16, y = 16 + r * 16;
            int tile = tileIndexOf(positionCode(c, r));
            for (int i = 0; i < 16; ++i) {
                // The top edge and the left edge use the same dot phase from the cell's corner:
                // grid grey 8 where the dot is on, and the tile's own pixel where it is off.
                int top = dotOn(i) ? 8 : testTilePixel(tile, i, 0);
                int left = dotOn(i) ? 8 : testTilePixel(tile, 0, i);
                ASSERT_EQ(framebuffer[y][x + i], top) << c << "," << r << " top " << i;
                ASSERT_EQ(framebuffer[y + i][x], left) << c << "," << r << " left " << i;
                // The inside of the cell keeps its picture.
                int ix = 1 + i % 15, iy = 1 + i * 7 % 15;
                ASSERT_EQ(framebuffer[y + iy][x + ix], testTilePixel(tile, ix, iy));
            }
        }
}

TEST_F(MapViewTest, ZoomedOutBlocksTakeTheirColourAndFillFromTheCode) {
    struct Case {
        CellCode code;
        bool dotted;
        int colour;
    };
    // Pairs at each boundary of the code ranges: up to 0x20 black; then grey 8, dotted from 0x581
    // to 0x17E0; 0x1800 alone dotted white; grey 7 up to 0x2FE0; 0x3032 alone yellow 14; every
    // other code above 0x2FE0, up to 0xFFFF, red 4.
    const Case cases[] = {
        {0x0000, false, 0}, {0x0020, false, 0},  {0x0021, false, 8}, {0x0580, false, 8},
        {0x0581, true, 8},  {0x17E0, true, 8},   {0x17E1, false, 7}, {0x1800, true, 15},
        {0x1801, false, 7}, {0x2A80, false, 7},  {0x2FE0, false, 7}, {0x2FE1, false, 4},
        {0x3000, false, 4}, {0x3032, false, 14}, {0x3059, false, 4}, {0xFFFF, false, 4},
    };
    // One code per level row, in columns chosen to put the blocks at
    // different offsets of the 8-pixel dot pattern.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        for (int x = 0; x < LevelCols; ++x) setCell(x, i, cases[i].code);
    pointAt(0, 0);
    toggleZoom();
    // A fill of 9 shows which pixels the redraw leaves; the bar row at y 15 must still hold it
    // afterwards.
    std::memset(framebuffer, 9, sizeof framebuffer);
    redrawView(RedrawMap);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        for (int x : {0, 1, 2, 3, 77, 127})
            for (int dy = 0; dy < 5; ++dy)
                for (int dx = 0; dx < 5; ++dx) {
                    int px = x * 5 + dx, py = 16 + i * 5 + dy;
                    // Fill pattern 11 as 8 rows of bits, bit 7 leftmost, taken from screen
                    // coordinates rather than the block. For example, px 0 and py 16 give row 0,
                    // 0x88, bit 7 set, so that pixel is coloured.
                    static const int dots[8] = {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0};
                    bool set = !cases[i].dotted || (dots[py % 8] >> (7 - px % 8) & 1);
                    ASSERT_EQ(framebuffer[py][px], set ? cases[i].colour : 0)
                        << std::hex << cases[i].code << std::dec << " at " << px << "," << py;
                }
    // The strip below the blocks is cleared, the bar above untouched.
    for (int y = 466; y < 480; ++y) EXPECT_EQ(framebuffer[y][300], 0);
    EXPECT_EQ(framebuffer[15][300], 9);
}

TEST_F(MapViewTest, ZoomedOutGridDotsEachBlocksTopAndLeft) {
    setCell(10, 10, 0x3032);
    settings.EditGrid = 1;
    pointAt(0, 0);
    toggleZoom();
    redrawView(RedrawMap);
    // Level cell (10, 10) as a 5-pixel block starts at x 50 and y 16 + 50.
    int x = 50, y = 16 + 50;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(framebuffer[y][x + i], dotOn(i) ? 8 : 14) << i;
        EXPECT_EQ(framebuffer[y + i][x], dotOn(i) ? 8 : 14) << i;
    }
    // Off the grid lines the block keeps its fill colour 14.
    EXPECT_EQ(framebuffer[y + 1][x + 1], 14);
}

// The map drawn with the graphics operations one by one must look the same
// as the map view's own drawing; this is the slow but plain way.
void drawReferenceMap() {
    std::memset(framebuffer, 0, sizeof framebuffer);
    // Line style 1 is the dotted grid line. The grid is drawn here whatever the settings say, so
    // it matches only with EditGrid on, as the test sets.
    setlinestyle(1, 0, 1);
    setcolor(8);
    for (int r = 0; r < viewport.visibleRows; ++r)
        for (int c = 0; c < viewport.visibleCols; ++c) {
            int x = c * viewport.cellSize, y = 16 + r * viewport.cellSize;
            CellCode code = getCell(viewport.scrollCol + c, viewport.scrollRow + r);
            if (viewport.zoomedOut) {
                // The same code ranges and colours that the zoom test checks case by case.
                int colour = code <= 0x20     ? 0
                             : code <= 0x580  ? 8
                             : code <= 0x17E0 ? 8
                             : code == 0x1800 ? 15
                             : code <= 0x2FE0 ? 7
                             : code == 0x3032 ? 14
                                              : 4;
                bool dotted = (code > 0x580 && code <= 0x17E0) || code == 0x1800;
                setfillstyle(dotted ? 11 : 1, colour);
                // bar takes inclusive corners, so this is a 5 x 5 block.
                bar(x, y, x + 4, y + 4);
            } else {
                // Picture records lie 134 bytes apart in tileImageBuffer; tileIndexOf picks the
                // record.
                putimage(x, y, tileImageBuffer + 134 * tileIndexOf(code), 0);
            }
            line(x, y, x + viewport.cellSize - 1, y);
            line(x, y, x, y + viewport.cellSize - 1);
        }
    // Back to solid lines, so the drawing that comes next is not dotted.
    setlinestyle(0, 0, 1);
}

TEST_F(MapViewTest, FastDrawingMatchesTheGraphicsOperations) {
    fillWithPositions();
    // The two codes with a colour of their own in the zoomed view, placed so that both ways of
    // drawing meet them.
    setCell(3, 3, 0x1800);
    setCell(4, 3, 0x3032);
    settings.EditGrid = 1;
    for (int zoomed = 0; zoomed < 2; ++zoomed) {
        if (zoomed) {
            pointAt(0, 0);
            toggleZoom();
        }
        drawReferenceMap();
        std::vector<std::uint8_t> expected(&framebuffer[0][0],
                                           &framebuffer[0][0] + sizeof framebuffer);
        std::memset(framebuffer, 0, sizeof framebuffer);
        // Corners are view cells and inclusive, so this covers the whole visible map.
        drawMapRect(0, 0, viewport.visibleCols - 1, viewport.visibleRows - 1);
        ASSERT_EQ(std::memcmp(expected.data(), framebuffer, expected.size()), 0)
            << "zoomed " << zoomed;
    }
}

TEST_F(MapViewTest, DrawMapRectTouchesOnlyItsCells) {
    fillWithPositions();
    std::memset(framebuffer, 9, sizeof framebuffer);
    // Cells (2..4, 3..5): nine cells of 256 pixels each, the most that may change. The two probes
    // lie just right of the rectangle and just below it.
    drawMapRect(2, 3, 4, 5);
    EXPECT_TRUE(showsTile(2 * 16, 16 + 3 * 16, positionCode(2, 3)));
    EXPECT_TRUE(showsTile(4 * 16, 16 + 5 * 16, positionCode(4, 5)));
    int painted = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) painted += framebuffer[y][x] != 9;
    EXPECT_LE(painted, 9 * 256);
    EXPECT_EQ(framebuffer[16 + 3 * 16][5 * 16], 9);
    EXPECT_EQ(framebuffer[16 + 6 * 16][2 * 16], 9);
}

TEST_F(MapViewTest, StatusFieldsShowCellAndCodeAndRedrawOnlyOnChange) {
    settings.DisplayOBID = 1;
    setCell(5, 12, 0x2A80);
    // (83, 209) lies in column 83 / 16 = 5 and row (209 - 16) / 16 = 12. The position is printed
    // as three zero-padded digits each, the code as four upper-case hex digits.
    pointAt(5 * 16 + 3, 16 + 12 * 16 + 1);
    updateStatusFields();
    EXPECT_TRUE(boxShowsText(325, 3, 382, 11, 326, 4, "005,012", 15, 0));
    EXPECT_TRUE(boxShowsText(395, 3, 428, 11, 396, 4, "2A80", 15, 0));

    // Within the same cell nothing is drawn again: a mark in a field stays.
    framebuffer[10][380] = 4;
    framebuffer[10][427] = 4;
    // (92, 222) is still cell (5, 12), so neither field is drawn again.
    pointAt(5 * 16 + 12, 16 + 12 * 16 + 14);
    updateStatusFields();
    EXPECT_EQ(framebuffer[10][380], 4);
    EXPECT_EQ(framebuffer[10][427], 4);

    // The next cell redraws the position; the same code leaves its field.
    setCell(6, 12, 0x2A80);
    // (96, 208) is cell (6, 12): the position field changes, but the code field keeps the mark,
    // since the code is the same.
    pointAt(6 * 16, 16 + 12 * 16);
    updateStatusFields();
    EXPECT_TRUE(boxShowsText(325, 3, 382, 11, 326, 4, "006,012", 15, 0));
    EXPECT_EQ(framebuffer[10][427], 4);

    // On the top bar the fields keep what they show.
    framebuffer[10][380] = 4;
    // y 15 lies above the map, which starts at 16.
    pointAt(6 * 16, 15);
    updateStatusFields();
    EXPECT_EQ(framebuffer[10][380], 4);
}

TEST_F(MapViewTest, StatusFieldsAfterATopBarRedraw) {
    settings.DisplayOBID = 1;
    // A code of all ones must still be shown: it is not "nothing shown yet".
    setCell(0, 0, 0xFFFF);
    // (3, 20) lies in cell (0, 0).
    pointAt(3, 20);
    redrawView(RedrawAll);
    EXPECT_TRUE(boxShowsText(325, 3, 382, 11, 326, 4, "000,000", 15, 0));
    EXPECT_TRUE(boxShowsText(395, 3, 428, 11, 396, 4, "FFFF", 15, 0));

    // With the pointer on the bar the new bar shows empty fields.
    pointAt(3, 5);
    redrawView(RedrawAll);
    // Empty text in grey on grey: the field is blank.
    EXPECT_TRUE(boxShowsText(325, 3, 382, 11, 326, 4, "", 7, 7));
}

TEST_F(MapViewTest, StatusFieldsSwitchedOffNeitherDrawNorReadTheMouse) {
    settings.DisplayMousePos = 0;
    settings.DisplayOBID = 0;
    // Two entries are queued and both must still be there afterwards, so the redraw did not read
    // the mouse.
    headlessQueueMouse(100, 100, 0);
    headlessQueueMouse(100, 100, 0);
    redrawView(RedrawAll);
    EXPECT_EQ(headlessMouseQueueLength(), 2u);
    EXPECT_TRUE(boxShowsText(324, 2, 429, 12, 326, 4, "", 7, 7));
}

TEST_F(MapViewTest, ZoomingInCentresOnThePointerWithinTheLevel) {
    struct Case {
        int x, y; // pointer, zoomed out
        int col, row;
    };
    // Zoomed out, the pointer gives cell (x / 5, (y - 16) / 5), and zooming in moves the scroll to
    // that cell less 20 columns and 14 rows, kept within 0..88 and 0..61. For example, (639, 465)
    // gives cell (127, 89), so 107 and 75 are cut to 88 and 61.
    const Case cases[] = {
        {100 * 5 + 2, 16 + 80 * 5 + 4, 80, 61}, // clamped from row 66
        {5 * 5, 16 + 3 * 5, 0, 0},
        {64 * 5, 16 + 45 * 5, 44, 31},
        {639, 465, 88, 61},
        {300, 10, 0, 0}, // on the top bar: stays at the corner
    };
    for (const Case& c : cases) {
        resetViewport();
        pointAt(0, 0);
        toggleZoom();
        EXPECT_EQ(viewport.zoomedOut, 1);
        // Zoomed-out view: 5-pixel cells, 128 x 90 blocks, and the map ending at y 465.
        EXPECT_EQ(viewport.cellSize, 5);
        EXPECT_EQ(viewport.mapBottom, 465);
        EXPECT_EQ(viewport.visibleCols, 128);
        EXPECT_EQ(viewport.visibleRows, 90);
        pointAt(c.x, c.y);
        toggleZoom();
        EXPECT_EQ(viewport.zoomedOut, 0);
        EXPECT_EQ(viewport.cellSize, 16);
        EXPECT_EQ(viewport.mapBottom, 479);
        EXPECT_EQ(viewport.scrollCol, c.col) << c.x << "," << c.y;
        EXPECT_EQ(viewport.scrollRow, c.row) << c.x << "," << c.y;
    }
}

TEST_F(MapViewTest, ZoomingOutKeepsThePointerAboveTheStrip) {
    pointAt(0, 0);
    toggleZoom();
    // While zoomed out, a read clamps y to mapBottom (479 becomes 465); after zooming in, 479 is
    // kept.
    pointAt(10, 479);
    EXPECT_EQ(mouseState.mouseY, 465);
    pointAt(10, 0);
    EXPECT_EQ(mouseState.mouseY, 0);
    toggleZoom();
    pointAt(10, 479);
    EXPECT_EQ(mouseState.mouseY, 479);
}

} // namespace
