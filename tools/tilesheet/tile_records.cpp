/*
 * Converts between a 16 x 16 picture of colour numbers and its 134-byte planar record, and builds
 * a whole tile file from a list of pictures. encodeTileRecord and decodeTileRecord share
 * planeOffset, so they agree on where each row's plane words sit.
 */
#include "tools/tilesheet/tile_records.h"

namespace {

constexpr int PixelDataOffset = 4;
constexpr int RowBytes = 8; // 4 planes of 2 bytes

int planeOffset(int row, int plane) {
    // Rows start at byte 4, 8 bytes each, planes 3 down to 0: row 0 plane 3 is at 4, row 15 plane
    // 0 at 130, leaving 132 and 133 for the trailer.
    return PixelDataOffset + row * RowBytes + (3 - plane) * 2;
}

} // namespace

void encodeTileRecord(const TilePicture& picture, std::uint8_t* record) {
    record[0] = TileSide - 1;
    record[1] = 0;
    record[2] = TileSide - 1;
    record[3] = 0;
    for (int y = 0; y < TileSide; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            unsigned bits = 0;
            for (int x = 0; x < TileSide; ++x)
                bits = (bits << 1) | ((picture.at(x, y) >> plane) & 1);
            std::uint8_t* out = record + planeOffset(y, plane);
            out[0] = static_cast<std::uint8_t>(bits >> 8);
            out[1] = static_cast<std::uint8_t>(bits & 0xFF);
        }
    }
    record[TileRecordBytes - 2] = 0;
    record[TileRecordBytes - 1] = 0;
}

int decodeTileRecord(const std::uint8_t* record, TilePicture& picture) {
    if (record[0] != TileSide - 1 || record[1] != 0 || record[2] != TileSide - 1 || record[3] != 0)
        return 1;
    for (int y = 0; y < TileSide; ++y) {
        for (int x = 0; x < TileSide; ++x) {
            std::uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::uint8_t* in = record + planeOffset(y, plane);
                unsigned bits = (in[0] << 8) | in[1];
                // Pixel x is bit 15 - x, so x = 0 reads the top bit, matching the left shifts in
                // encodeTileRecord.
                colour |= ((bits >> (15 - x)) & 1) << plane;
            }
            picture.set(x, y, colour);
        }
    }
    return 0;
}

std::vector<std::uint8_t> encodeTileFile(const std::vector<TilePicture>& pictures) {
    std::vector<std::uint8_t> bytes(TileFileBytes);
    // The buffer starts zeroed, so places with no picture stay all zero bytes; pictures past 475
    // are ignored.
    for (int i = 0; i < TileFileCount && i < static_cast<int>(pictures.size()); ++i)
        encodeTileRecord(pictures[i], bytes.data() + i * TileRecordBytes);
    return bytes;
}
