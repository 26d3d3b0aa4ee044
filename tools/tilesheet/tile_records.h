// Tile pictures and the 134-byte records of the tile image file "orvandel.dat":
// 475 records, each a planar 16 x 16 image of 16 colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int TileSide = 16;
constexpr int TilePixels = TileSide * TileSide;
constexpr int TileRecordBytes = 134;
constexpr int TileFileCount = 475;
constexpr int TileFileBytes = TileFileCount * TileRecordBytes; // 63650

// One picture as colour numbers 0..15, row by row from the top-left pixel.
struct TilePicture {
    std::array<std::uint8_t, TilePixels> pixels{};

    std::uint8_t at(int x, int y) const { return pixels[y * TileSide + x]; }
    void set(int x, int y, std::uint8_t colour) { pixels[y * TileSide + x] = colour & 15; }
    bool operator==(const TilePicture&) const = default;
};

// Writes a picture as one record: width - 1 and height - 1 (15, 15) as
// little-endian words, then per row the planes 3, 2, 1, 0 of 2 bytes each
// (leftmost pixel in the top bit), then two zero bytes nothing reads.
void encodeTileRecord(const TilePicture& picture, std::uint8_t* record);

// Reads a record back. Returns 1 when its size words do not describe a
// 16 x 16 image, 0 otherwise; the last two bytes are not looked at.
int decodeTileRecord(const std::uint8_t* record, TilePicture& picture);

// The whole file from its pictures (exactly 475 of them): 63650 bytes.
std::vector<std::uint8_t> encodeTileFile(const std::vector<TilePicture>& pictures);
