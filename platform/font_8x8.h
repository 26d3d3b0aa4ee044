// The 8 x 8 font of outtextxy: our own drawing of the printable ASCII
// characters 32..126.
#pragma once

#include <cstdint>

constexpr int FontFirstChar = 32, FontLastChar = 126;

// The 8 rows of a character's glyph, top row first, the most significant
// bit the leftmost pixel; nullptr for a character outside 32..126.
const std::uint8_t* fontGlyph(int c);
