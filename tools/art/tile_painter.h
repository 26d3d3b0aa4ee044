// Small drawing helpers for 16 x 16 tile pictures, used by the art generator.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/tilesheet/tile_records.h"

// Plain pixel art: 16 strings of 16 characters, one per row. '.' leaves the
// pixel alone; any other character is looked up in the roles (character,
// colour) pairs, so one template serves in several colourings.
struct ColourRole {
    char symbol;
    std::uint8_t colour;
};
void paintTemplate(TilePicture& picture, const char* const rows[16],
                   std::initializer_list<ColourRole> roles);

// A 7 x 7 glyph (7 strings of 7 characters, '#' set) drawn twice as large
// with its top-left at (left, top).
void paintGlyph(TilePicture& picture, const char* const rows[7], int left, int top,
                std::uint8_t colour);

void fillRect(TilePicture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour);
void fillDisc(TilePicture& picture, double cx, double cy, double radius, std::uint8_t colour);
void drawLine(TilePicture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Light top and left edges, dark bottom and right edges: the raised look
// that marks a wall.
void bevel(TilePicture& picture, int x0, int y0, int x1, int y1, std::uint8_t light,
           std::uint8_t dark);

// A deterministic generator, so the sheet comes out the same on every run.
struct ArtRandom {
    std::uint32_t state;
    int next(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF) % n;
    }
};
