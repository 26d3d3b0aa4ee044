// 16-colour pictures as PNG files in memory, through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of EGA colour numbers (0..15), row by row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The picture as an indexed PNG of 4 bits per pixel with the EGA palette.
// The bytes depend only on the picture and the zlib compression level (no
// time stamp), so a sheet written twice is the same file. Returns 0, or 1
// with a message in error.
int encodeEgaPng(const IndexedImage& image, std::vector<std::uint8_t>& png, std::string& error,
                 int compressionLevel = 6);

// The size in a PNG file's header chunk, taken from the bytes without libpng
// so that nothing is decoded or allocated first. Returns 1 when the file does
// not begin with a PNG signature and a valid header chunk.
int pngSize(const std::vector<std::uint8_t>& png, int& width, int& height);

// Reads a PNG of any colour type. Every pixel must be opaque and exactly one
// of the 16 EGA colours, whatever the file's palette order, so sheets saved
// by paint programs that reorder or extend the palette still load. Pictures
// wider or higher than maxSide are refused before anything is decoded, and
// libpng may allocate no more than the picture itself needs.
// Returns 0, or 1 with a message in error.
int decodeEgaPng(const std::vector<std::uint8_t>& png, IndexedImage& image, std::string& error,
                 int maxSide = 4096);
