// Background pictures: what lies behind the play area, so they stay dark and
// mostly black, with detail in the dark colours only. Twelve families of 16.
#include "tools/art/tile_art.h"
#include "tools/art/tile_painter.h"

namespace {

// Callers add an offset of at most 3 to v % 4, so only entries 0 to 6 are read.
constexpr std::uint8_t Dark[8] = {8, 1, 4, 6, 5, 2, 3, 8};

void stars(TilePicture& p, int v) {
    if (v == 0) return; // picture 0 is empty space
    // Seeding from the variant gives each picture the same points on every run; count cycles 1, 2,
    // 3: v=4 gives 1 point, v=5 gives 2.
    ArtRandom rnd{static_cast<std::uint32_t>(v * 7919 + 13)};
    int count = 1 + (v - 1) % 3;
    static constexpr std::uint8_t colours[] = {8, 1, 3, 5};
    for (int i = 0; i < count; ++i) p.set(rnd.next(16), rnd.next(16), colours[(v + i) % 4]);
}

void brickOutlines(TilePicture& p, int v) {
    std::uint8_t c = Dark[v % 4];
    // v runs 0 to 15, so v % 4 picks one of four colours and v / 4 one of four styles.
    int style = v / 4;
    // Brick sizes: style 0 and 2 are 8 by 4, style 1 is 16 by 8, style 3 is 4 by 4.
    int w = style == 1 ? 16 : 8, h = style == 1 ? 8 : 4;
    if (style == 3) w = 4, h = 4;
    for (int y = 0; y < 16; ++y) {
        // Odd rows shift by half a brick: with w=8, row 1 shifts 4, so its mortar columns fall
        // where (x+4) % 8 == 7, at x=3 and x=11.
        int row = y / h, shift = (row % 2) * (w / 2);
        bool mortarRow = y % h == h - 1;
        for (int x = 0; x < 16; ++x) {
            bool mortarCol = (x + shift) % w == w - 1;
            if (style == 2) {
                // dotted mortar: quieter still
                if ((mortarRow && x % 2 == 0) || (mortarCol && y % 2 == 0)) p.set(x, y, c);
            } else if (mortarRow || mortarCol) {
                p.set(x, y, c);
            }
        }
    }
}

void panels(TilePicture& p, int v) {
    std::uint8_t c = Dark[v % 4];
    int style = v / 4;
    int size = style == 1 ? 8 : 16;
    for (int y = 0; y < 16; y += size)
        for (int x = 0; x < 16; x += size) {
            fillRect(p, x, y, x + size - 2, y, c);
            fillRect(p, x, y, x, y + size - 2, c);
        }
    if (style == 2) fillRect(p, 7, 7, 8, 8, c);
    if (style == 3) drawLine(p, 2, 13, 13, 2, c);
}

void verticalPipes(TilePicture& p, int v) {
    std::uint8_t c = Dark[v % 4 + 1];
    int style = v / 4;
    // -1 marks no second pipe; it is skipped at the loop's top.
    int xs[2] = {6, -1};
    if (style == 1) xs[0] = 1;
    if (style == 2) xs[0] = 11;
    if (style == 3) xs[0] = 2, xs[1] = 10;
    for (int x : xs) {
        if (x < 0) continue;
        // Only the pipe's edges and a clamp, so it stays in the background.
        fillRect(p, x, 0, x, 15, c);
        fillRect(p, x + 3, 0, x + 3, 15, c);
        // The clamp reaches one pixel past each edge: for x=6 it spans 5 to 10 on rows 6 and 7.
        fillRect(p, x - 1, 6, x + 4, 7, c);
    }
}

void horizontalPipes(TilePicture& p, int v) {
    std::uint8_t c = Dark[(v + 2) % 4 + 1];
    int style = v / 4;
    // Styles 0 and 3 both put the pipe at row 6.
    int y = style == 1 ? 2 : style == 2 ? 11 : 6;
    fillRect(p, 0, y, 15, y, c);
    fillRect(p, 0, y + 3, 15, y + 3, c);
    if (style == 3) {
        fillRect(p, 6, y - 1, 9, y + 4, c); // a joint
        // Colour 0 cuts a hole inside the joint, between the two pipe edges.
        fillRect(p, 7, y + 1, 8, y + 2, 0);
    } else {
        fillRect(p, 12, y - 1, 13, y + 4, c);
    }
}

void windows(TilePicture& p, int v) {
    std::uint8_t frame = Dark[v % 4];
    int style = v / 4;
    if (style == 3) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Doubling the coordinates centres the ring at 7.5, 7.5 without fractions; d is
                // four times the squared distance, so 100 to 144 keeps radius 5 to 6. Example:
                // x=13, y=7 gives 121+1=122, on the ring.
                int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
                if (d >= 100 && d <= 144) p.set(x, y, frame);
            }
        p.set(6, 6, 1);
        p.set(5, 7, 1);
        return;
    }
    fillRect(p, 2, 2, 13, 13, frame);
    // Clearing the inside to colour 0 leaves a one-pixel frame.
    fillRect(p, 3, 3, 12, 12, 0);
    if (style >= 1) {
        // Style 1 adds a vertical bar, style 2 a cross.
        fillRect(p, 7, 3, 8, 12, frame);
        if (style == 2) fillRect(p, 3, 7, 12, 8, frame);
    }
    p.set(4, 4, 1);
    p.set(5, 4, 1);
    p.set(4, 5, 1);
}

void mesh(TilePicture& p, int v) {
    std::uint8_t c = Dark[v % 4 + 2];
    int style = v / 4;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool on = false;
            if (style == 0) on = (x + y) % 4 == 0;
            // Adding 16 keeps x-y from going negative before %: x=0, y=8 gives 8 % 8 = 0, on a
            // line.
            if (style == 1) on = (x + y) % 8 == 0 || (x - y + 16) % 8 == 0;
            if (style == 2) on = x % 4 == 1 && y % 4 == 1;
            if (style == 3) on = x % 4 == 0 && y % 2 == 0;
            if (on) p.set(x, y, c);
        }
}

void circuits(TilePicture& p, int v) {
    static constexpr std::uint8_t colours[] = {2, 3, 8, 1};
    std::uint8_t c = colours[v % 4];
    // Each of three traces runs from a random point to a chosen edge, once across and once down,
    // and ends in a 3 by 3 pad with a cleared centre.
    ArtRandom rnd{static_cast<std::uint32_t>(v * 104729 + 7)};
    for (int t = 0; t < 3; ++t) {
        int x = 1 + rnd.next(14), y = 1 + rnd.next(14);
        int x2 = rnd.next(2) ? 0 : 15, y2 = rnd.next(2) ? 0 : 15;
        drawLine(p, x, y, x2, y, c);
        drawLine(p, x, y, x, y2, c);
        fillRect(p, x - 1, y - 1, x + 1, y + 1, c);
        p.set(x, y, 0);
    }
}

void caveNoise(TilePicture& p, int v) {
    std::uint8_t c = Dark[v % 4 + 3];
    ArtRandom rnd{static_cast<std::uint32_t>(v * 31337 + 99)};
    // Density grows with style: 6, 10, 14 and 18 out of the 100 values the test draws from.
    int density = 6 + (v / 4) * 4;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (rnd.next(100) < density) p.set(x, y, rnd.next(3) ? c : 8);
}

void chains(TilePicture& p, int v) {
    int style = v / 4;
    std::uint8_t c = style == 3 ? 2 : Dark[v % 4];
    // The chain hangs at x = 3, 6, 9 or 12 by v % 4.
    int x = 3 + (v % 4) * 3;
    if (style == 3) {
        // a hanging vine with leaves
        for (int y = 0; y < 16; ++y) p.set(x + (y / 4) % 2, y, c);
        for (int y = 2; y < 16; y += 5) fillRect(p, x + 2, y, x + 3, y + 1, c);
        return;
    }
    // Link length by style: 4, 6 or 3 (style 2).
    int link = style == 0 ? 4 : style == 1 ? 6 : 3;
    for (int y = 0; y < 16; y += link) {
        // Links alternate between a hollow ring and a bar reaching one row beyond each end so it
        // meets the rings.
        bool wide = (y / link) % 2 == 0;
        if (wide) {
            fillRect(p, x - 1, y, x + 1, y, c);
            fillRect(p, x - 1, y + link - 2, x + 1, y + link - 2, c);
            fillRect(p, x - 1, y, x - 1, y + link - 2, c);
            fillRect(p, x + 1, y, x + 1, y + link - 2, c);
        } else {
            fillRect(p, x, y - 1, x, y + link, c);
        }
    }
}

void columns(TilePicture& p, int v) {
    std::uint8_t c = Dark[v % 4];
    int style = v / 4;
    for (int x = 3; x <= 12; x += 3) fillRect(p, x, 0, x, 15, c);
    if (style == 1) fillRect(p, 1, 0, 14, 2, c);   // capital
    if (style == 2) fillRect(p, 1, 13, 14, 15, c); // base
    if (style == 3) {                              // broken shaft
        // The lower half is cleared to colour 0 and a slanted line marks the break.
        fillRect(p, 3, 8, 12, 15, 0);
        drawLine(p, 2, 9, 13, 6, c);
    }
}

void framedDither(TilePicture& p, int v) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x % 4 == 0 && y % 4 == 0) || (x % 4 == 2 && y % 4 == 2)) p.set(x, y, 1);
    // Each bit of the variant puts an edge on one side, so the 16 pictures
    // frame dark areas of any shape.
    if (v & 1) fillRect(p, 0, 0, 15, 0, 8);
    // Bit 1 gives the top edge, 2 the right, 4 the bottom, 8 the left: v=5 frames top and bottom.
    if (v & 2) fillRect(p, 15, 0, 15, 15, 8);
    if (v & 4) fillRect(p, 0, 15, 15, 15, 8);
    if (v & 8) fillRect(p, 0, 0, 0, 15, 8);
}

} // namespace

TilePicture drawBackgroundTile(int index) {
    TilePicture p;
    // Sixteen variants per family; every index from 176 on goes to the default family.
    int v = index % 16;
    switch (index / 16) {
    case 0:
        stars(p, v);
        break;
    case 1:
        brickOutlines(p, v);
        break;
    case 2:
        panels(p, v);
        break;
    case 3:
        verticalPipes(p, v);
        break;
    case 4:
        horizontalPipes(p, v);
        break;
    case 5:
        windows(p, v);
        break;
    case 6:
        mesh(p, v);
        break;
    case 7:
        circuits(p, v);
        break;
    case 8:
        caveNoise(p, v);
        break;
    case 9:
        chains(p, v);
        break;
    case 10:
        columns(p, v);
        break;
    default:
        framedDither(p, v);
        break;
    }
    return p;
}
