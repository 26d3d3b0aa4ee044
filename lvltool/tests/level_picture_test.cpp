// The level picture and the print text, without running the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/level_grid.h"
#include "lvltool/code_page_437.h"
#include "lvltool/level_picture.h"
#include "tools/demo/demo_levels.h"
#include "tools/tilesheet/tile_records.h"

namespace {

TEST(LevelPicture, ShowsEachCellsTile) {
    // Pictures told apart by their first pixel's colour and a mark at the
    // pixel of their number, so a wrong index or a shifted cell shows.
    std::vector<TilePicture> pictures(TileFileCount);
    for (int i = 0; i < TileFileCount; ++i) {
        pictures[i].pixels.fill(static_cast<std::uint8_t>(i % 16));
        pictures[i].set(i % 16, (i / 16) % 16, static_cast<std::uint8_t>(15 - i % 16));
    }
    auto g = std::make_unique<LevelGrid>();
    buildSampleLevel(*g);
    setGridCell(*g, 127, 89, 0x7FFF); // an object code past the last picture shows picture 474
    const std::vector<std::uint8_t> tiles = encodeTileFile(pictures);
    IndexedImage image = drawLevelPicture(*g, tiles.data(), {});
    ASSERT_EQ(image.width, 2048);
    ASSERT_EQ(image.height, 1440);
    for (int cy = 0; cy < LevelRows; ++cy)
        for (int cx = 0; cx < LevelCols; ++cx) {
            const TilePicture& want = pictures[tileIndexOf(gridCell(*g, cx, cy))];
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(image.pixels[(cy * 16 + y) * 2048 + cx * 16 + x], want.at(x, y))
                        << cx << "," << cy;
        }
}

TEST(CodePage437, BytesBecomeThePcsGlyphs) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"\x01\x02\x03", "\u263A\u263B\u2665"},
        {"\x7F", "\u2302"},
        {"\xB0\xB1\xB2\xFE", "\u2591\u2592\u2593\u25A0"},
        {"A\r\nB", "A\nB"}, // line ends become LF
        {"\r", "\u266A"},   // a lone CR is its glyph
        {"\x0C", "\u2640"},
        {"\x80\xE1\xFF", "\u00C7\u00DF\u00A0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codePage437ToUtf8(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                    c.bytes.size()),
                  c.text)
            << c.bytes;
}

} // namespace
