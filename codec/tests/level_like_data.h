// Made-up raw levels that look like real ones to the codec: rock, three-row
// corridors with edge tiles above and below, a few shafts and scattered
// objects, each cell a 16-bit code stored low byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<std::uint8_t> levelLikeData(unsigned seed, int levels = 1) {
    // One level is 128 by 90 cells of two bytes each, or 23040 bytes, the size the other tests
    // build on.
    constexpr int Columns = 128, Rows = 90;
    constexpr std::uint16_t Rock = 0x2A80, Air = 0x0240;
    const std::uint16_t topEdges[] = {0x1C80, 0x1C81, 0x1C82};
    const std::uint16_t bottomEdges[] = {0x1D00, 0x1D01, 0x1D02};
    std::mt19937 random(seed);
    // A value from 0 to n - 1.
    auto below = [&random](unsigned n) { return static_cast<int>(random() % n); };

    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(levels) * Columns * Rows * 2);
    for (int level = 0; level < levels; ++level) {
        std::vector<std::uint16_t> grid(Columns * Rows, Rock);
        auto set = [&grid](int x, int y, std::uint16_t code) {
            // Writes outside the grid are dropped, so edge rows and shafts near the border need no
            // checks.
            if (x >= 0 && x < Columns && y >= 0 && y < Rows) grid[y * Columns + x] = code;
        };
        // The first corridor top lies 2 to 5 rows down and each later one 7 to 11 rows below the
        // last; top + 4 < Rows keeps the bottom edge row inside the grid.
        for (int top = 2 + below(4); top + 4 < Rows; top += 7 + below(5)) {
            // Corridors start in columns 0 to 39 and end in columns 88 to 127.
            int left = below(40), right = Columns - 1 - below(40);
            for (int x = left; x <= right; ++x) {
                set(x, top - 1, topEdges[below(3)]);
                for (int y = top; y < top + 3; ++y) set(x, y, Air);
                set(x, top + 3, bottomEdges[below(3)]);
            }
        }
        for (int shaft = 0; shaft < 4; ++shaft) {
            int x = 4 + below(Columns - 8), y0 = below(Rows / 2), y1 = y0 + 10 + below(Rows / 2);
            for (int y = y0; y < y1 && y < Rows; ++y) set(x, y, Air), set(x + 1, y, Air);
        }
        for (int object = 0; object < 60; ++object) {
            int cell = below(Columns * Rows);
            // Objects land only on air, so a draw in rock is skipped and fewer than 60 may appear.
            if (grid[cell] == Air) grid[cell] = static_cast<std::uint16_t>(0x3000 + below(0x400));
        }
        for (std::uint16_t code : grid) {
            bytes.push_back(static_cast<std::uint8_t>(code & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(code >> 8));
        }
    }
    return bytes;
}
