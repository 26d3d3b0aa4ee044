// make-icons: the program's icon in the hicolor sizes, drawn from the tile
// sheet: a gem and a robot standing on bricks, and the robot alone where
// there is room for one tile only. Run by the build, not installed.
//
//     make-icons <tiles.png> <icon directory>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tilesheet/tile_sheet.h"

namespace {

constexpr int Robot = 395, Gem = 413, Bricks = 210;

// A picture of tiles (columns x rows of tile numbers) scaled up by `scale`.
IndexedImage tilePicture(const std::vector<TilePicture>& pictures, const std::vector<int>& tiles,
                         int columns, int scale) {
    const int rows = static_cast<int>(tiles.size()) / columns;
    IndexedImage image{columns * TileSide * scale, rows * TileSide * scale, {}};
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int tx = x / scale, ty = y / scale;
            const TilePicture& p = pictures[tiles[(ty / TileSide) * columns + tx / TileSide]];
            image.pixels[std::size_t(y) * image.width + x] = p.at(tx % TileSide, ty % TileSide);
        }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make-icons <tiles.png> <icon directory>\n");
        return 1;
    }
    std::vector<TilePicture> pictures;
    std::string error;
    if (readSheetFile(argv[1], pictures, error) != 0) {
        std::fprintf(stderr, "make-icons: %s\n", error.c_str());
        return 1;
    }
    struct Size {
        int pixels;
        bool scene;
    };
    for (Size size : {Size{16, false}, {32, true}, {48, false}, {64, true}, {128, true},
                      {256, true}}) {
        const IndexedImage icon =
            size.scene ? tilePicture(pictures, {Gem, Robot, Bricks, Bricks}, 2, size.pixels / 32)
                       : tilePicture(pictures, {Robot}, 1, size.pixels / 16);
        std::vector<std::uint8_t> png;
        const std::string path = std::string(argv[2]) + "/" + std::to_string(size.pixels) + ".png";
        if (encodeEgaPng(icon, png, error) != 0 || writeWholeFile(path, png, error) != 0) {
            std::fprintf(stderr, "make-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
