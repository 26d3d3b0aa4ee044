// The 128-byte header of a 16-colour PCX picture (1 bit per pixel, 4 planes,
// run-length coded) as paint programs write it, for tests and tools that
// make pictures of their own.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> pcxHeader16(int width, int height, int bytesPerLine) {
    std::vector<std::uint8_t> header(128, 0);
    header[0] = 10; // manufacturer
    header[1] = 5;  // version
    header[2] = 1;  // run-length coding
    header[3] = 1;  // bits per pixel
    header[8] = static_cast<std::uint8_t>((width - 1) & 0xFF);
    header[9] = static_cast<std::uint8_t>((width - 1) >> 8);
    header[10] = static_cast<std::uint8_t>((height - 1) & 0xFF);
    header[11] = static_cast<std::uint8_t>((height - 1) >> 8);
    header[65] = 4; // planes
    header[66] = static_cast<std::uint8_t>(bytesPerLine & 0xFF);
    header[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    return header;
}
