// The 8 x 8 font of outtextxy: our own drawing of the printable ASCII
// characters 32..126. Row 0 is the top; the most significant bit is the
// leftmost pixel.
#pragma once

#include <cstdint>

constexpr int FontFirstChar = 32, FontLastChar = 126;
extern const std::uint8_t fontGlyphs[FontLastChar - FontFirstChar + 1][8];
