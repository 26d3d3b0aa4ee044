// Checks of the tile pictures we ship, as the editor will read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tools/tilesheet/tile_sheet.h"

namespace {

std::vector<TilePicture> shippedPictures() {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_EQ(readTileFileBytes(TILE_FILE, bytes, error), 0) << error;
    EXPECT_EQ(bytes.size(), 63650u);
    std::vector<TilePicture> pictures;
    EXPECT_EQ(readTileFile(TILE_FILE, pictures, error), 0) << error;
    return pictures;
}

int countIf(const TilePicture& p, bool (*test)(int colour)) {
    return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(), test));
}

bool isBlack(int c) {
    return c == 0;
}
bool isBright(int c) {
    return c == 7 || c >= 9;
}

} // namespace

TEST(TileData, EveryPictureIsDistinct) {
    auto pictures = shippedPictures();
    ASSERT_EQ(pictures.size(), 475u);
    std::map<std::vector<std::uint8_t>, int> seen;
    for (int i = 0; i < 475; ++i) {
        std::vector<std::uint8_t> key(pictures[i].pixels.begin(), pictures[i].pixels.end());
        auto [at, fresh] = seen.emplace(key, i);
        EXPECT_TRUE(fresh) << "pictures " << at->second << " and " << i << " are the same";
    }
}

TEST(TileData, OutsideCodePictureIsPlainRock) {
    // Grey with darker and lighter flecks, no black and no colour: the wall
    // that lies beyond every edge of a level.
    TilePicture rock = shippedPictures()[340];
    for (std::uint8_t c : rock.pixels) EXPECT_TRUE(c == 7 || c == 8 || c == 15) << int(c);
    EXPECT_GT(std::count(rock.pixels.begin(), rock.pixels.end(), 7), 256 * 3 / 4);
}

TEST(TileData, KindsAreToldApartByTheirColours) {
    auto pictures = shippedPictures();
    int wallBlack = 0;
    for (int i = 0; i < 475; ++i) {
        const TilePicture& p = pictures[i];
        if (i < 192) {
            // Backgrounds: dark colours only, mostly black.
            EXPECT_EQ(countIf(p, isBright), 0) << i;
            EXPECT_GE(countIf(p, isBlack), 256 / 2) << i;
        } else if (i < 384) {
            // Walls cover their square; only dark stone has black joints.
            EXPECT_LE(countIf(p, isBlack), 256 / 2) << i;
            wallBlack += countIf(p, isBlack);
        } else {
            // Objects: a bright symbol on black.
            EXPECT_GE(countIf(p, isBright), 256 / 16) << i;
            EXPECT_GE(countIf(p, isBlack), 256 / 4) << i;
        }
    }
    EXPECT_LE(wallBlack, 192 * 256 / 16);
}
