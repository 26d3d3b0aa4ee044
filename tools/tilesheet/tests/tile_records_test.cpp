/*
 * Checks the planar tile record codec and the EGA PNG codec. A record made byte by byte is
 * decoded, a few chosen pixels are compared, and it is encoded again and must come out identical.
 * Further tests check the size words and zero tail, the refusal of other sizes, indexed and
 * true-colour PNGs decoding alike, and a specific reason for each kind of bad picture.
 */
#include <png.h>

#include <gtest/gtest.h>

#include "tools/tilesheet/ega_palette.h"
#include "tools/tilesheet/png_image.h"
#include "tools/tilesheet/tile_records.h"

namespace {

// A record written byte by byte as the planar layout has it, so the test does
// not lean on the encoder to check the decoder.
std::array<std::uint8_t, TileRecordBytes> handMadeRecord() {
    // Zero-filled, so every plane byte that is not set below contributes nothing.
    std::array<std::uint8_t, TileRecordBytes> r{};
    // Two little-endian words of 15 that the decoder insists on; RecordOfAnotherSizeIsRefused
    // changes them.
    r[0] = 15;
    r[2] = 15;
    // Row 0 holds planes 3, 2, 1, 0 at bytes 4, 6, 8, 10.
    r[10] = 0x80; // plane 0, pixel 0 -> colour 1
    r[4] = 0x40;  // plane 3, pixel 1 -> 8 ...
    r[8] = 0x40;  // ... plus plane 1 -> 10
    r[5] = 0x01;  // plane 3, pixel 15 -> 8
    // Row 5 (bytes 44..51): every plane full, colour 15 across the row.
    for (int i = 44; i < 52; ++i) r[i] = 0xFF;
    // Row 15 (bytes 124..131): plane 2 only in its second byte -> colour 4 at x 8..15.
    r[127] = 0xFF;
    return r;
}

} // namespace

TEST(TileRecords, HandMadeRecordDecodesToItsColours) {
    auto record = handMadeRecord();
    TilePicture picture;
    ASSERT_EQ(decodeTileRecord(record.data(), picture), 0);
    struct Case {
        int x, y, colour;
    } cases[] = {{0, 0, 1},   {1, 0, 10}, {2, 0, 0},  {15, 0, 8}, {0, 5, 15},
                 {15, 5, 15}, {3, 4, 0},  {7, 15, 0}, {8, 15, 4}, {15, 15, 4}};
    for (const Case& c : cases) EXPECT_EQ(picture.at(c.x, c.y), c.colour) << c.x << "," << c.y;

    std::array<std::uint8_t, TileRecordBytes> again{};
    // The 0xEE fill makes any byte the encoder fails to write differ from the expected record.
    again.fill(0xEE);
    encodeTileRecord(picture, again.data());
    EXPECT_EQ(again, record);
}

TEST(TileRecords, EncoderWritesSizeWordsAndZeroTail) {
    TilePicture picture;
    // Colour 15 sets every plane bit, so each row byte from 4 to 131 must be 0xFF.
    picture.pixels.fill(15);
    std::array<std::uint8_t, TileRecordBytes> record{};
    record.fill(0xEE);
    encodeTileRecord(picture, record.data());
    EXPECT_EQ(record[0], 15);
    EXPECT_EQ(record[1], 0);
    EXPECT_EQ(record[2], 15);
    EXPECT_EQ(record[3], 0);
    for (int i = 4; i < 132; ++i) EXPECT_EQ(record[i], 0xFF) << i;
    EXPECT_EQ(record[132], 0);
    EXPECT_EQ(record[133], 0);
    // 63650 bytes is 475 records of 134 bytes, so the file is the records alone.
    EXPECT_EQ(encodeTileFile(std::vector<TilePicture>(TileFileCount)).size(), 63650u);
}

TEST(TileRecords, RecordOfAnotherSizeIsRefused) {
    auto record = handMadeRecord();
    TilePicture picture;
    for (int at : {0, 1, 2, 3}) {
        auto bad = record;
        // Flipping 0x08 turns a low byte of 15 into 7, or a high byte of 0 into 0x08, giving a
        // word of 0x080F.
        bad[at] ^= 0x08;
        EXPECT_EQ(decodeTileRecord(bad.data(), picture), 1) << at;
    }
}

namespace {

IndexedImage allColours() {
    IndexedImage image{5, 4, {}};
    // Because 7 shares no factor with 16, i from 0 to 15 gives every colour once (0, 7, 14, 5,
    // ...), and i 16..19 repeat the start.
    for (int i = 0; i < 20; ++i) image.pixels.push_back(static_cast<std::uint8_t>((i * 7) % 16));
    return image;
}

// An RGBA picture written by libpng's simple interface, the way an ordinary
// paint program saves true-colour pictures.
std::vector<std::uint8_t> rgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Called first with no buffer, so it only reports the size needed; the second call writes into
    // a vector of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr));
    // Trims the vector to the size actually written.
    png.resize(size);
    return png;
}

std::vector<std::uint8_t> rgbaOf(const IndexedImage& image) {
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t c : image.pixels)
        rgba.insert(rgba.end(), {EgaPalette[c].r, EgaPalette[c].g, EgaPalette[c].b, 0xFF});
    return rgba;
}

} // namespace

TEST(EgaPng, IndexedAndTrueColourPicturesDecodeToTheSameColours) {
    IndexedImage image = allColours();
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_EQ(encodeEgaPng(image, png, error), 0) << error;
    // Offset 24 is after the signature (8), the length and type (8), the width (4) and the height
    // (4); the colour type follows at 25.
    EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE); // colour type byte of IHDR
    EXPECT_EQ(png[24], 4);                      // bit depth

    // The same pixels are decoded once from the palette file and once from a true-colour file.
    for (const auto& file : {png, rgbaPng(5, 4, rgbaOf(image))}) {
        IndexedImage back;
        ASSERT_EQ(decodeEgaPng(file, back, error), 0) << error;
        EXPECT_EQ(back.width, 5);
        EXPECT_EQ(back.height, 4);
        EXPECT_EQ(back.pixels, image.pixels);
    }
}

TEST(EgaPng, BadPicturesAreRefusedWithAReason) {
    IndexedImage image = allColours();
    std::vector<std::uint8_t> good;
    std::string error;
    ASSERT_EQ(encodeEgaPng(image, good, error), 0);

    auto offPalette = rgbaOf(image);
    // Byte 4 × 6 + 1 is the green of pixel 6, which on a 5-pixel row is (1, 1).
    offPalette[4 * 6 + 1] = 0x56; // pixel (1, 1), one step off an EGA colour
    auto seeThrough = rgbaOf(image);
    seeThrough[4 * 19 + 3] = 0x80; // pixel (4, 3)
    // Half the file keeps the signature and header chunk, so the failure must come from libpng and
    // carry the "damaged PNG" prefix.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* reason;
    } cases[] = {
        {"off palette", rgbaPng(5, 4, offPalette), "pixel (1, 1) has colour #"},
        {"transparent", rgbaPng(5, 4, seeThrough), "pixel (4, 3) is not opaque"},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG"},
        {"cut short", cut, "damaged PNG"},
        {"empty", {}, "not a PNG"},
    };
    for (const Case& c : cases) {
        IndexedImage back;
        error.clear();
        EXPECT_EQ(decodeEgaPng(c.file, back, error), 1) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    IndexedImage back;
    // A maxSide of 4 is below the width of 5, so the picture is refused before decoding.
    EXPECT_EQ(decodeEgaPng(good, back, error, 4), 1);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}
