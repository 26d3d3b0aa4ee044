// The frame a picture is decoded into, and the game's backdrop file that is
// cut out of it: 130 tiles of 16 × 16 pixels from the frame's top-left
// 208 × 160 pixels, stored plane by plane.
#pragma once

#include <array>
#include <cstdint>

// The part of a 320 × 200 16-colour display that a backdrop uses: four bit
// planes of 160 lines of 26 bytes (pixels 0 to 207). One bit per pixel per
// plane, bit 7 the leftmost of a byte's 8 pixels; a pixel's colour index has
// bit p in plane p.
constexpr int FramePlanes = 4;
constexpr int FrameLines = 160;
constexpr int FrameLineBytes = 26;

struct Frame {
    std::uint8_t planes[FramePlanes][FrameLines][FrameLineBytes];
};

// Every pixel to colour 0, as a freshly set display mode leaves it.
void clearFrame(Frame& frame);

constexpr int BackdropTilesAcross = 13;
constexpr int BackdropTilesDown = 10;
constexpr int BackdropTiles = BackdropTilesAcross * BackdropTilesDown;
constexpr int BackdropHeaderBytes = 4; // 00 00 00 FF
constexpr int BackdropTileBytes = 160; // 16 rows of two 5-byte groups
// The last tile goes without its final byte (a group's padding zero).
constexpr int BackdropFileBytes = BackdropHeaderBytes + BackdropTiles * BackdropTileBytes - 1;

using BackdropImage = std::array<std::uint8_t, BackdropFileBytes>;

// Fills the whole image: bytes 0 to 2 zero, byte 3 0xFF, then tile t at
// 4 + 160 × t, tiles left to right in rows of 13, rows top to bottom. A tile
// is 16 pixel rows, top first; a row is two groups (left 8 pixels first) of
// the four plane bytes, plane 0 first, and one zero byte.
void cutBackdropTiles(const Frame& frame, BackdropImage& image);

// Writes the image as the named file (a DOS-style name). An existing file is
// replaced only once all bytes are safely on disk, and only when the user may
// write it. Returns 0, or 1 when the file cannot be created or written, in
// which case an existing file stays as it was and nothing else is left behind.
int writeBackdropFile(const char* name, const BackdropImage& image);
