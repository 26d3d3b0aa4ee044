/*
 * These tests drive the drawing calls against the headless backend's shared framebuffer and read
 * the results back through getpixel or by indexing the framebuffer directly. Most tests use the
 * fixture, which resets the headless state and opens the screen, so each starts from the default
 * colour 15, a solid one-pixel line and copy mode. The setup test opens the screen itself so it
 * can check both the success and the failure path. Small helpers copy the whole screen, fill it
 * with a repeatable mixed pattern, and count the pixels of one colour in an inclusive rectangle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/font_8x8.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

// Each test starts on an open screen in the default state.
class Graphics : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset must come before initgraph, so that scripted failures or drawing state from an
        // earlier test cannot reach this one.
        headlessReset();
        ASSERT_EQ(initgraph(), 0);
    }
};

using Frame = std::vector<std::uint8_t>;

Frame snapshot() {
    // The copy is row-major, so pixel (x, y) sits at index y * ScreenWidth + x, as the round-trip
    // test relies on.
    return Frame(&framebuffer[0][0], &framebuffer[0][0] + ScreenWidth * ScreenHeight);
}

// A screen where neighbouring pixels differ, so a wrong offset shows.
void fillNoise() {
    // The fixed seed makes every call produce the same screen, so a snapshot taken after it can be
    // compared exactly.
    std::uint32_t s = 12345;
    for (auto& row : framebuffer)
        for (auto& p : row) {
            s = s * 1103515245u + 12345u;
            // Bits 16 to 19 of the state give a colour in the range 0 to 15.
            p = static_cast<std::uint8_t>((s >> 16) & 15);
        }
}

// Both corners are inclusive, so (0, 0, 9, 0) covers ten pixels.
int countColour(int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += getpixel(x, y) == colour;
    return n;
}

TEST(GraphicsSetup, InitgraphClearsAndSetsDefaultsOrReportsFailure) {
    headlessReset();
    // Before any initgraph call, graphresult must already report an error.
    EXPECT_NE(graphresult(), 0); // not tried yet
    // This pixel is set before opening the screen, to prove that initgraph clears it.
    framebuffer[100][100] = 5;
    ASSERT_EQ(initgraph(), 0);
    EXPECT_EQ(graphresult(), 0);
    EXPECT_TRUE(headlessDisplayOpen());
    EXPECT_EQ(framebuffer[100][100], 0);
    line(0, 0, 9, 0); // colour 15, solid, one pixel, copy
    bar(0, 2, 9, 3);  // solid fill in colour 15
    EXPECT_EQ(countColour(0, 0, 9, 0, 15), 10);
    // Row 1 lies between the line and the bar, so all ten of its pixels must still be 0.
    EXPECT_EQ(countColour(0, 1, 9, 1, 0), 10);
    // The bar covers 10 columns by 2 rows, which gives 20 pixels.
    EXPECT_EQ(countColour(0, 2, 9, 3, 15), 20);
    closegraph();
    EXPECT_FALSE(headlessDisplayOpen());

    headlessReset();
    // With the display set to fail, initgraph must return the same nonzero code that graphresult
    // later reports.
    headlessSetDisplayOpenFails(true);
    const int code = initgraph();
    EXPECT_NE(code, 0);
    EXPECT_EQ(graphresult(), code);
    EXPECT_FALSE(headlessDisplayOpen());
}

TEST_F(Graphics, CloseDotFillIsAlignedToTheScreen) {
    static const std::uint8_t rows[8] = {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0};
    std::memset(framebuffer, 7, sizeof framebuffer);
    setfillstyle(11, 14);
    // Bar sorts its corners, so it fills columns 3 to 13 and rows 5 to 21.
    bar(13, 21, 3, 5); // corners given the other way round
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            int expected = 7;
            if (x >= 3 && x <= 13 && y >= 5 && y <= 21)
                expected = ((rows[y % 8] >> (7 - x % 8)) & 1) ? 14 : 0;
            ASSERT_EQ(framebuffer[y][x], expected) << "at " << x << "," << y;
        }
}

TEST_F(Graphics, BarIncludesEdgesAndClips) {
    setfillstyle(1, 4);
    // Clipping leaves columns 0 to 5 and rows 0 to 5, which is 36 pixels.
    bar(-20, -20, 5, 5);
    bar(630, 470, 900, 900);
    bar(700, 10, 800, 20); // wholly off the screen
    EXPECT_EQ(countColour(0, 0, 5, 5, 4), 36);
    // Widening the box by one pixel still finds 36, so the bar stops exactly at its inclusive
    // edge.
    EXPECT_EQ(countColour(0, 0, 6, 6, 4), 36);
    EXPECT_EQ(countColour(630, 470, 639, 479, 4), 100);
    // 36 + 100 = 136, so the bar placed wholly off the screen added nothing.
    EXPECT_EQ(countColour(0, 0, 639, 479, 4), 136);
}

TEST_F(Graphics, DottedLineStartsItsPatternAtTheFirstPixel) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // Two pixels on, two off, counted from (x1, y1) whichever way the line runs.
    const Case cases[] = {{10, 10, 30, 10}, {30, 12, 10, 12}, {50, 5, 50, 25}, {60, 25, 80, 5}};
    // 0xCCCC has the bit pattern 1100 repeated, which gives two pixels on and two off.
    setlinestyle(1, 0xCCCC, 1);
    for (const Case& c : cases) {
        line(c.x1, c.y1, c.x2, c.y2);
        // The diagonal case has |dx| = |dy| = 20, so every step moves one pixel on both axes.
        // Indices 0 to 20 cover all 21 pixels of each line.
        const int sx = c.x2 > c.x1 ? 1 : c.x2 < c.x1 ? -1 : 0;
        const int sy = c.y2 > c.y1 ? 1 : c.y2 < c.y1 ? -1 : 0;
        for (int i = 0; i <= 20; ++i)
            EXPECT_EQ(getpixel(c.x1 + i * sx, c.y1 + i * sy), i % 4 < 2 ? 15 : 0)
                << "line from " << c.x1 << "," << c.y1 << " pixel " << i;
    }
}

TEST_F(Graphics, LinesIncludeBothEndsAndThickLinesAreThreeWide) {
    line(100, 100, 107, 103);
    EXPECT_EQ(getpixel(100, 100), 15);
    EXPECT_EQ(getpixel(107, 103), 15);
    // dx = 7 and dy = 3 make the line x-major, so it sets exactly one pixel in each of its 8
    // columns.
    EXPECT_EQ(countColour(95, 95, 115, 110, 15), 8); // one pixel per column

    setlinestyle(0, 0, 3);
    line(200, 50, 210, 50); // across a horizontal line: rows 49..51
    line(300, 50, 300, 60); // across a vertical line: columns 299..301
    // 11 pixels along the line times 3 across gives 33. Finding the same count in the wider box
    // shows that nothing spills past the three-pixel band.
    EXPECT_EQ(countColour(195, 45, 215, 55, 15), 33);
    EXPECT_EQ(countColour(200, 49, 210, 51, 15), 33);
    EXPECT_EQ(countColour(295, 45, 305, 65, 15), 33);
    EXPECT_EQ(countColour(299, 50, 301, 60, 15), 33);
}

TEST_F(Graphics, XorDrawingTwiceRestoresTheScreen) {
    fillNoise();
    const Frame before = snapshot();
    setcolor(9);
    setwritemode(1);
    // XOR restores the screen only if each draw touches every pixel an even number of times across
    // both passes. A corner or a thick band that is set twice within one draw would break this.
    for (int thickness : {1, 3})
        for (int style : {0, 1}) {
            setlinestyle(style, 0xCCCC, thickness);
            for (int pass = 0; pass < 2; ++pass) {
                line(5, 7, 300, 211);
                line(620, 3, 17, 470);
                line(-50, 240, 700, 240);
                rectangle(40, 40, 200, 120);
                // This is a degenerate 2-by-1 rectangle.
                rectangle(400, 300, 401, 300);
            }
            ASSERT_EQ(snapshot(), before) << "style " << style << " thickness " << thickness;
        }
}

TEST_F(Graphics, XorRectangleTouchesEachOutlinePixelOnce) {
    std::memset(framebuffer, 6, sizeof framebuffer);
    setcolor(3);
    setwritemode(1);
    rectangle(10, 20, 30, 40);
    // Every outline pixel, corners included, holds 6 ^ 3 once.
    EXPECT_EQ(countColour(10, 20, 30, 40, 6 ^ 3), 2 * 21 + 2 * 19);
    EXPECT_EQ(getpixel(10, 20), 6 ^ 3);
    EXPECT_EQ(getpixel(30, 40), 6 ^ 3);
    // The 19-by-19 interior must keep its colour 6.
    EXPECT_EQ(countColour(11, 21, 29, 39, 6), 19 * 19);
}

TEST_F(Graphics, TextSetsOnlyGlyphPixels) {
    setfillstyle(1, 1);
    // The background of colour 1 shows that glyph pixels whose bit is clear are left alone, not
    // painted.
    bar(0, 0, 100, 30);
    setcolor(14);
    outtextxy(20, 10, "Hi!");
    for (int i = 0; i < 3; ++i) {
        // Each glyph is 8 row bytes, and the most significant bit is the leftmost column.
        const std::uint8_t* glyph = fontGlyph("Hi!"[i]);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(getpixel(20 + 8 * i + c, 10 + r), ((glyph[r] >> (7 - c)) & 1) ? 14 : 1);
    }
    // Colour 14 may appear only inside the 24-by-8 text box, which spans x 20 to 43 and y 10 to
    // 17.
    EXPECT_EQ(countColour(0, 0, 100, 30, 14), countColour(20, 10, 43, 17, 14));
    EXPECT_EQ(textwidth("Hi!"), 24);

    // Text running off any edge is cut, never wrapped.
    outtextxy(-4, -3, "W");
    // "MM" spans columns 636 to 651 and rows 476 to 483, so only its top-left corner stays on the
    // screen.
    outtextxy(636, 476, "MM");
    EXPECT_GT(countColour(0, 0, 3, 4, 14), 0);
    EXPECT_GT(countColour(636, 476, 639, 479, 14), 0);
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
    for (int c = FontFirstChar; c <= FontLastChar; ++c) {
        const std::uint8_t* glyph = fontGlyph(c);
        ASSERT_NE(glyph, nullptr);
        int bits = 0;
        for (int r = 0; r < 8; ++r) bits += __builtin_popcount(glyph[r]);
        // A glyph may be blank only for the space character.
        EXPECT_EQ(bits == 0, c == ' ') << "character " << c;
        for (int d = FontFirstChar; d < c; ++d)
            EXPECT_NE(std::memcmp(glyph, fontGlyph(d), 8), 0)
                << char(c) << " looks like " << char(d);
    }
    // Codes just outside FontFirstChar to FontLastChar have no glyph.
    EXPECT_EQ(fontGlyph(31), nullptr);
    EXPECT_EQ(fontGlyph(127), nullptr);
}

TEST_F(Graphics, ImageRecordHasTheTileLayout) {
    // A 16-by-16 area takes 4 bytes, plus 16 rows times 4 planes times 2 bytes, plus 2 bytes,
    // which is 134.
    EXPECT_EQ(imagesize(0, 16, 15, 31), 134u);
    EXPECT_EQ(imagesize(0, 0, 0, 0), 4u + 4u + 2u);
    // Nine pixels need two bytes per plane row. Two rows therefore take 2 × 4 × 2 = 16 bytes.
    EXPECT_EQ(imagesize(0, 0, 8, 1), 4u + 2u * 4u * 2u + 2u);

    putpixel(32, 48, 9);  // planes 3 and 0, leftmost pixel of row 0
    putpixel(47, 49, 6);  // planes 2 and 1, rightmost pixel of row 1
    putpixel(40, 63, 15); // every plane, ninth pixel of the last row
    std::uint8_t record[134];
    // Filling with 0xAA makes any byte that getimage leaves unwritten show up, the final two
    // included, because those are expected to be 0.
    std::memset(record, 0xAA, sizeof record);
    getimage(32, 48, 47, 63, record);
    // For this 16-by-16 area, the first four bytes hold 15, 0, 15, 0.
    std::uint8_t expected[134] = {15, 0, 15, 0};
    // Row r starts at 4 + 8r; planes 3, 2, 1, 0 take two bytes each.
    expected[4 + 0] = 0x80;      // row 0, plane 3
    expected[4 + 6] = 0x80;      // row 0, plane 0
    expected[12 + 2 + 1] = 0x01; // row 1, plane 2, second byte
    expected[12 + 4 + 1] = 0x01; // row 1, plane 1
    // Column 8 is the most significant bit of each plane's second byte in row 15, at offset 4 +
    // 120.
    for (int plane = 0; plane < 4; ++plane) expected[4 + 8 * 15 + 2 * plane + 1] = 0x80;
    EXPECT_EQ(std::vector<std::uint8_t>(record, record + 134),
              std::vector<std::uint8_t>(expected, expected + 134));

    // The same record put back elsewhere replaces every pixel of the area.
    setfillstyle(1, 12);
    bar(200, 200, 230, 230);
    // Mode 0 copies the record's zero pixels too, which is why 253 of the 256 pixels become 0.
    putimage(205, 206, record, 0);
    EXPECT_EQ(getpixel(205, 206), 9);
    EXPECT_EQ(getpixel(220, 207), 6);
    EXPECT_EQ(getpixel(213, 221), 15);
    EXPECT_EQ(countColour(205, 206, 220, 221, 0), 256 - 3);
    // The pixels just left of and right of the 16-by-16 area keep the bar colour 12.
    EXPECT_EQ(getpixel(204, 206), 12);
    EXPECT_EQ(getpixel(221, 221), 12);
}

TEST_F(Graphics, SavedRectanglesComeBackUnchangedAndClipped) {
    struct Case {
        int left, top, right, bottom, putX, putY;
    };
    // Odd widths, a one-pixel area, areas hanging over every edge.
    const Case cases[] = {{3, 5, 15, 11, 301, 77},   {100, 100, 100, 100, 0, 0},
                          {0, 0, 639, 479, 0, 0},    {630, 470, 650, 490, 10, 10},
                          {-7, -3, 20, 9, 40, 40},   {50, 60, 70, 70, -9, 475},
                          {20, 20, 40, 40, 630, -15}};
    for (const Case& c : cases) {
        fillNoise();
        const Frame original = snapshot();
        std::vector<std::uint8_t> saved(imagesize(c.left, c.top, c.right, c.bottom));
        getimage(c.left, c.top, c.right, c.bottom, saved.data());
        // Clearing the screen first means that leftover noise cannot pass for correctly restored
        // pixels.
        std::memset(framebuffer, 0, sizeof framebuffer);
        putimage(c.putX, c.putY, saved.data(), 0);
        for (int y = c.top; y <= c.bottom; ++y)
            for (int x = c.left; x <= c.right; ++x) {
                const int px = c.putX + x - c.left, py = c.putY + y - c.top;
                if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
                const bool inside = x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
                // Source pixels that lay off the screen are recorded as 0.
                const int expected = inside ? original[y * ScreenWidth + x] : 0;
                ASSERT_EQ(getpixel(px, py), expected) << "case " << c.left << "," << c.top;
            }
    }
}

TEST_F(Graphics, PutImageModesCombineWithTheScreen) {
    struct Case {
        int mode, expected;
    };
    // Screen colour 0b1100 under picture colour 0b1010.
    const Case cases[] = {{0, 0b1010}, {1, 0b0110}, {2, 0b1110}, {3, 0b1000}, {4, 0b0101}};
    putpixel(0, 0, 0b1010);
    std::uint8_t record[10];
    // A one-pixel record is 10 bytes, as imagesize(0, 0, 0, 0) gives.
    getimage(0, 0, 0, 0, record);
    for (const Case& c : cases) {
        // The screen pixel is set again before each case, because the previous mode changed it.
        putpixel(50, 60, 0b1100);
        putimage(50, 60, record, c.mode);
        EXPECT_EQ(getpixel(50, 60), c.expected) << "mode " << c.mode;
    }
}

TEST_F(Graphics, FarOffCoordinatesAreHarmless) {
    const Frame before = snapshot();
    line(-100000, -5, -20, 400000);
    // An x close to the int limit must still draw nothing.
    line(2000000000, 0, 2000000000, 479);
    setlinestyle(0, 0, 3);
    line(-1000, -2, 1000, -2); // thick, wholly above the screen
    rectangle(-300, -300, -200, -200);
    setfillstyle(11, 3);
    bar(-100, 500, 700, 600);
    outtextxy(-1000, 100, "far left");
    outtextxy(100, 800, "far below");
    // Column 640 is one past the right edge.
    putpixel(640, 0, 5);
    EXPECT_EQ(snapshot(), before);
    // Reading an off-screen pixel gives 0.
    EXPECT_EQ(getpixel(-1, 0), 0);
}

TEST_F(Graphics, DrawingMovesTheChangeCounter) {
    std::uint32_t v = framebufferVersion();
    bar(0, 0, 1, 1);
    EXPECT_NE(framebufferVersion(), v);
    v = framebufferVersion();
    framebuffer[5][5] = 3;
    // Writing to the framebuffer directly is followed by markFramebufferChanged, and the counter
    // must change after that call.
    markFramebufferChanged();
    EXPECT_NE(framebufferVersion(), v);
}

} // namespace
