/*
 * Renders a level as one indexed image. Each cell's code is mapped through tileIndexOf to a
 * TilePicture, whose TileSide x TileSide pixels are copied into that cell's block of the row-major
 * pixel buffer.
 */
#include "tools/demo/level_picture.h"

IndexedImage drawLevelPicture(const LevelGrid& grid, const std::vector<TilePicture>& pictures) {
    IndexedImage image{LevelCols * TileSide, LevelRows * TileSide, {}};
    image.pixels.assign(std::size_t(image.width) * image.height, 0);
    for (int cy = 0; cy < LevelRows; ++cy)
        for (int cx = 0; cx < LevelCols; ++cx) {
            const TilePicture& p = pictures[tileIndexOf(gridCell(grid, cx, cy))];
            for (int y = 0; y < TileSide; ++y)
                for (int x = 0; x < TileSide; ++x)
                    image.pixels[std::size_t(cy * TileSide + y) * image.width + cx * TileSide + x] =
                        p.at(x, y);
        }
    return image;
}
