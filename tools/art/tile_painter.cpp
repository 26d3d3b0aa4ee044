/*
 * Pixel-level drawing helpers for TilePicture. Every write goes through plot, which drops any
 * coordinate outside the TileSide square, so shapes may run past the edges without harm.
 * Rectangles, discs, lines, glyphs and templates all end in plot calls. Bevel paints four
 * one-pixel fillRect edges.
 */
#include "tools/art/tile_painter.h"

#include <cstdlib>

namespace {

void plot(TilePicture& p, int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < TileSide && y >= 0 && y < TileSide) p.set(x, y, colour);
}

} // namespace

void paintTemplate(TilePicture& picture, const char* const rows[16],
                   std::initializer_list<ColourRole> roles) {
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide && rows[y][x]; ++x) {
            char symbol = rows[y][x];
            if (symbol == '.') continue;
            // Every role whose symbol matches is painted in turn, so when two roles share a symbol
            // the later one in the list wins.
            for (const ColourRole& role : roles)
                if (role.symbol == symbol) plot(picture, x, y, role.colour);
        }
}

void paintGlyph(TilePicture& picture, const char* const rows[7], int left, int top,
                std::uint8_t colour) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7 && rows[y][x]; ++x)
            if (rows[y][x] == '#')
                fillRect(picture, left + 2 * x, top + 2 * y, left + 2 * x + 1, top + 2 * y + 1,
                         colour);
}

void fillRect(TilePicture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) plot(picture, x, y, colour);
}

void fillDisc(TilePicture& picture, double cx, double cy, double radius, std::uint8_t colour) {
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            // Distances are measured from the pixel's centre, so pixel (7, 7) counts as (7.5, 7.5)
            // and a disc at cx = cy = 8 is symmetric.
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius) plot(picture, x, y, colour);
        }
}

void drawLine(TilePicture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    // Integer line stepping with one error term. dy is kept negative so both axis tests compare
    // against the same err, and both endpoints are plotted.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        plot(picture, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void bevel(TilePicture& picture, int x0, int y0, int x1, int y1, std::uint8_t light,
           std::uint8_t dark) {
    fillRect(picture, x0, y0, x1, y0, light);
    fillRect(picture, x0, y0, x0, y1, light);
    // The dark edges start one pixel in, so the corners (x1, y0) and (x0, y1) keep the light
    // colour and only (x1, y1) is dark.
    fillRect(picture, x0 + 1, y1, x1, y1, dark);
    fillRect(picture, x1, y0 + 1, x1, y1, dark);
}
