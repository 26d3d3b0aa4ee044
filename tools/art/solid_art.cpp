// Solid pictures: walls, floors and platforms. Every one covers its whole
// square, most with a light top-left and dark bottom-right edge, so they read
// as raised blocks against the dark backgrounds. Twelve families of 16.
#include "tools/art/tile_art.h"
#include "tools/art/tile_painter.h"

namespace {

// A fill colour with the two edge colours that make it look raised.
struct Scheme {
    std::uint8_t base, light, dark;
};

// The last scheme has dark 0, which girders replaces.
constexpr Scheme Schemes[8] = {
    {7, 15, 8}, {6, 14, 4}, {4, 12, 8}, {1, 9, 8}, {2, 10, 8}, {3, 11, 8}, {5, 13, 8}, {8, 7, 0},
};

// The same seed always gives the same speckles; a pixel is set when its draw falls below percent,
// so percent 0 sets none.
void speckle(TilePicture& p, std::uint32_t seed, int percent, std::uint8_t colour) {
    ArtRandom rnd{seed};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (rnd.next(100) < percent) p.set(x, y, colour);
}

void blocks(TilePicture& p, int v) {
    Scheme s = Schemes[v % 8];
    fillRect(p, 0, 0, 15, 15, s.base);
    bevel(p, 0, 0, 15, 15, s.light, s.dark);
    // Swapping light and dark on an inner square makes it look pressed in.
    if (v >= 8) bevel(p, 4, 4, 11, 11, s.dark, s.light); // a sunken centre
}

void bricks(TilePicture& p, int v) {
    // Bricks use only schemes 0, 1, 2 and 7.
    static constexpr int schemes[4] = {0, 1, 2, 7};
    Scheme s = Schemes[schemes[v % 4]];
    int style = v / 4;
    // Brick size by style: 8 by 4, 16 by 8 (style 1), 4 by 4 (style 2), and style 3 lays the 8 by
    // 4 bricks on end.
    int w = style == 1 ? 16 : 8, h = style == 1 ? 8 : 4;
    if (style == 2) w = 4, h = 4;
    bool vertical = style == 3;
    fillRect(p, 0, 0, 15, 15, s.base);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // For style 3 the axes swap so the same loop draws courses running down; the set below
            // swaps them back.
            int a = vertical ? y : x, b = vertical ? x : y; // along and across the courses
            int course = b / h, shift = (course % 2) * (w / 2);
            int inA = (a + shift) % w, inB = b % h;
            std::uint8_t c = s.base;
            // Dark wins where both edges meet. With w=8, h=4 in course 0, column 7 and row 3 are
            // dark, column 0 and row 0 light.
            if (inB == h - 1 || inA == w - 1)
                c = s.dark;
            else if (inB == 0 || inA == 0)
                c = s.light;
            p.set(vertical ? b : a, vertical ? a : b, c);
        }
}

void stones(TilePicture& p, int v) {
    Scheme s = Schemes[v % 8];
    fillRect(p, 0, 0, 15, 15, s.base);
    // Variants 8 and up speckle more densely (22 against 10) and get a crack.
    speckle(p, 500u + v, v >= 8 ? 22 : 10, s.dark);
    if (v >= 8) drawLine(p, 3, 0, 8, 9, s.dark), drawLine(p, 8, 9, 6, 15, s.dark);
    // The bevel comes last so no speckle or crack lands on the edges.
    bevel(p, 0, 0, 15, 15, s.light, s.dark);
}

void metal(TilePicture& p, int v) {
    Scheme s = Schemes[v % 8];
    fillRect(p, 0, 0, 15, 15, s.base);
    bevel(p, 0, 0, 15, 15, s.light, s.dark);
    // Four rivets at 2 and 12 on each axis, each a light pixel with a dark one below right.
    for (int y : {2, 12})
        for (int x : {2, 12}) {
            p.set(x, y, s.light);
            p.set(x + 1, y + 1, s.dark);
        }
    if (v >= 8) {
        fillRect(p, 7, 1, 7, 14, s.dark);
        fillRect(p, 8, 1, 8, 14, s.light);
    }
}

void girders(TilePicture& p, int v) {
    Scheme s = Schemes[v % 8];
    // Scheme 7 has dark 0, so 8 fills behind its girder instead.
    fillRect(p, 0, 0, 15, 15, s.dark == 0 ? 8 : s.dark);
    fillRect(p, 0, 0, 15, 1, s.base);
    fillRect(p, 0, 14, 15, 15, s.base);
    drawLine(p, 0, 2, 13, 15, s.light);
    drawLine(p, 1, 2, 14, 15, s.base);
    if (v >= 8) drawLine(p, 15, 2, 2, 15, s.light), drawLine(p, 14, 2, 1, 15, s.base);
    // The light top row is drawn last so the diagonals can't break it.
    fillRect(p, 0, 0, 15, 0, s.light);
}

void ground(TilePicture& p, int v) {
    // Earth with a top layer, and edge variants for the ends of platforms.
    static constexpr std::uint8_t tops[4][2] = {{10, 2}, {15, 7}, {14, 6}, {12, 4}};
    // v % 4 picks the top colours; bit 1 of v / 4 edges the left side and bit 2 the right, so
    // variants 12 to 15 have both.
    int top = v % 4, edges = v / 4;
    fillRect(p, 0, 0, 15, 15, 6);
    speckle(p, 900u + v, 12, 4);
    fillRect(p, 0, 0, 15, 2, tops[top][0]);
    // Dots fall at x = 0, 3, 6, 9, 12, 15 below the top layer.
    for (int x = 0; x < 16; x += 3) p.set(x, 3, tops[top][1]);
    if (edges & 1) fillRect(p, 0, 0, 0, 15, tops[top][1]);
    if (edges & 2) fillRect(p, 15, 0, 15, 15, tops[top][1]);
}

void wood(TilePicture& p, int v) {
    static constexpr Scheme woods[4] = {{6, 14, 4}, {4, 12, 8}, {8, 7, 0}, {6, 7, 8}};
    Scheme s = woods[v % 4];
    // h = 16 / planks gives 8, 5, 4 or 3 rows; the last plank runs to row 15 to take the rest:
    // three planks span 0–4, 5–9, 10–15.
    int planks = 2 + v / 4; // 2..5 planks
    fillRect(p, 0, 0, 15, 15, s.base);
    int h = 16 / planks;
    for (int i = 0; i < planks; ++i) {
        int y0 = i * h, y1 = i == planks - 1 ? 15 : y0 + h - 1;
        bevel(p, 0, y0, 15, y1, s.light, s.dark);
        // The knot moves by plank: x = 3, 8, 3, 8 for planks 0 to 3.
        p.set(3 + (i * 5) % 10, y0 + h / 2, s.dark); // a knot in the grain
        p.set(1, y0 + 1, s.dark);
        p.set(14, y0 + 1, s.dark);
    }
}

void crystal(TilePicture& p, int v) {
    static constexpr Scheme ice[4] = {{11, 15, 3}, {9, 15, 1}, {13, 15, 5}, {10, 15, 2}};
    Scheme s = ice[v % 4];
    int style = v / 4;
    fillRect(p, 0, 0, 15, 15, s.base);
    for (int i = 0; i < 16; ++i) {
        if (style == 0 || style == 2) p.set(i, 15 - i, s.light);
        if (style == 1 || style == 2) p.set(i, i, s.dark);
        // Style 3 climbs two rows per column and wraps: i=8 lands on row 0.
        if (style == 3) p.set(i, (i * 2) % 16, s.light);
    }
    bevel(p, 0, 0, 15, 15, s.light, s.dark);
}

void techPanel(TilePicture& p, int v) {
    static constexpr std::uint8_t lamps[4] = {12, 10, 14, 9};
    fillRect(p, 0, 0, 15, 15, 7);
    bevel(p, 0, 0, 15, 15, 15, 8);
    int style = v / 4;
    std::uint8_t lamp = lamps[v % 4];
    if (style == 0) fillRect(p, 3, 3, 5, 5, lamp);
    if (style == 1) {
        for (int y = 3; y <= 12; y += 3) fillRect(p, 3, y, 12, y, 8); // vent slots
        fillRect(p, 12, 12, 13, 13, lamp);
    }
    if (style == 2) {
        fillRect(p, 3, 3, 12, 9, 1); // a screen
        fillRect(p, 4, 6, 11, 6, lamp);
    }
    if (style == 3) {
        for (int x = 3; x <= 12; x += 3) fillRect(p, x, 4, x + 1, 5, x == 6 ? lamp : 8);
        fillRect(p, 3, 9, 12, 11, 8);
    }
}

void rock(TilePicture& p, int v) {
    // Index 340 is plain rock: the wall that borders every level. Rock is
    // grey with scattered pebbles, each lit on its top edge.
    static constexpr std::uint8_t ores[4] = {14, 11, 12, 10};
    // Variants 0 to 7 use the lighter set of colours, 8 to 15 the darker.
    std::uint8_t base = v < 8 ? 7 : 8;
    std::uint8_t shade = v < 8 ? 8 : 0;
    std::uint8_t light = v < 8 ? 15 : 7;
    fillRect(p, 0, 0, 15, 15, base);
    // A fixed seed gives every rock picture the same pebbles; only the extras below differ.
    ArtRandom rnd{4242u};
    for (int i = 0; i < 7; ++i) {
        // y starts at 1 so the highlight row y-1 stays inside the square.
        int x = rnd.next(15), y = 1 + rnd.next(14), w = 1 + rnd.next(3);
        fillRect(p, x, y, x + w - 1, y, shade);
        if (rnd.next(2)) fillRect(p, x, y - 1, x + w - 1, y - 1, light);
    }
    int extra = v % 8;
    // extra is 4 for v=4 and v=12; local index 9*16+4 = 148 is index 340.
    if (extra == 4) return; // plain rock
    // Extras 0 to 3 each scatter their own colour from ores.
    if (extra < 4) speckle(p, 100u + v, 4, ores[extra]);
    if (extra == 5) drawLine(p, 2, 1, 7, 8, shade), drawLine(p, 7, 8, 13, 12, shade);
    if (extra == 6) fillRect(p, 0, 0, 15, 2, 2), speckle(p, 77u + v, 6, 10);
    if (extra == 7) bevel(p, 0, 0, 15, 15, light, shade);
}

void hazard(TilePicture& p, int v) {
    static constexpr std::uint8_t pairs[4][2] = {{14, 8}, {15, 8}, {12, 4}, {11, 1}};
    int style = v / 4;
    const std::uint8_t* c = pairs[v % 4];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool first = false;
            // Style 0 and 2 give diagonal stripes 4 wide in opposite directions, style 1 a
            // checkerboard of 4 by 4 squares, style 3 horizontal bands.
            if (style == 0) first = ((x + y) / 4) % 2 == 0;
            if (style == 1) first = ((x / 4) + (y / 4)) % 2 == 0;
            if (style == 2) first = ((x - y + 16) / 4) % 2 == 0;
            if (style == 3) first = (y / 4) % 2 == 0;
            p.set(x, y, first ? c[0] : c[1]);
        }
    bevel(p, 0, 0, 15, 15, 15, 8);
}

void pillars(TilePicture& p, int v) {
    Scheme s = Schemes[v % 8];
    fillRect(p, 0, 0, 15, 15, s.base);
    for (int x = 3; x <= 12; x += 3) {
        fillRect(p, x, 0, x, 15, s.dark);
        fillRect(p, x + 1, 0, x + 1, 15, s.light);
    }
    // The capital covers the top four rows of the shafts drawn above.
    if (v >= 8) { // capital, the top of a pillar
        fillRect(p, 0, 0, 15, 3, s.base);
        bevel(p, 0, 0, 15, 3, s.light, s.dark);
    }
    // The side edges go on last, over the shafts' ends.
    fillRect(p, 0, 0, 0, 15, s.light);
    fillRect(p, 15, 0, 15, 15, s.dark);
}

} // namespace

TilePicture drawSolidTile(int index) {
    TilePicture p;
    // Solid pictures begin at index 192; each family holds 16 and any family from 11 on draws
    // pillars.
    int local = index - 192, v = local % 16;
    switch (local / 16) {
    case 0:
        blocks(p, v);
        break;
    case 1:
        bricks(p, v);
        break;
    case 2:
        stones(p, v);
        break;
    case 3:
        metal(p, v);
        break;
    case 4:
        girders(p, v);
        break;
    case 5:
        ground(p, v);
        break;
    case 6:
        wood(p, v);
        break;
    case 7:
        crystal(p, v);
        break;
    case 8:
        techPanel(p, v);
        break;
    case 9:
        rock(p, v);
        break;
    case 10:
        hazard(p, v);
        break;
    default:
        pillars(p, v);
        break;
    }
    return p;
}
