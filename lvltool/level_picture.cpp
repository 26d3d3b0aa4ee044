#include "lvltool/level_picture.h"

#include <cstring>

#include "editor/map_cells.h"
#include "editor/viewport.h"
#include "level/settings.h"
#include "platform/graphics.h"

namespace {

// Copies the map area of the screen, from its top-left pixel, into the
// picture at (left, top).
void copyMapArea(IndexedImage& image, int left, int top, int width, int height) {
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[std::size_t(top + y) * image.width + left],
                    &framebuffer[MapTop + y][0], std::size_t(width));
}

// The level in views of 40 x 29 cells, scrolled so that together they cover
// it: the last view of each row and column stops at the level's edge, as the
// editor's scrolling does.
void drawNormalView(IndexedImage& image) {
    const int cols[] = {0, 40, 80, LevelCols - NormalVisibleCols};
    const int rows[] = {0, 29, 58, LevelRows - NormalVisibleRows};
    resetViewport();
    for (int row : rows)
        for (int col : cols) {
            viewport.scrollCol = static_cast<std::int16_t>(col);
            viewport.scrollRow = static_cast<std::int16_t>(row);
            drawMapRect(0, 0, NormalVisibleCols - 1, NormalVisibleRows - 1);
            copyMapArea(image, col * NormalCellSize, row * NormalCellSize, ScreenWidth,
                        NormalVisibleRows * NormalCellSize);
        }
}

} // namespace

IndexedImage drawLevelPicture(const LevelGrid& grid, const std::uint8_t* tileFile,
                              const LevelPictureView& view) {
    LevelGrid* const oldGrid = activeGrid;
    std::uint8_t* const oldTiles = tileImageBuffer;
    const Viewport oldViewport = viewport;
    const std::int16_t oldEditGrid = settings.EditGrid;

    // Only read through these while drawing.
    activeGrid = const_cast<LevelGrid*>(&grid);
    tileImageBuffer = const_cast<std::uint8_t*>(tileFile);
    prepareTileImages();
    settings.EditGrid = view.grid ? 1 : 0;

    IndexedImage image;
    if (view.zoomedOut) {
        image.width = ScreenWidth;
        image.height = ZoomedMapBottom + 1 - MapTop;
        image.pixels.assign(std::size_t(image.width) * image.height, 0);
        zoomOutViewport();
        drawMapRect(0, 0, ZoomedVisibleCols - 1, ZoomedVisibleRows - 1);
        copyMapArea(image, 0, 0, image.width, image.height);
    } else {
        image.width = LevelCols * NormalCellSize;
        image.height = LevelRows * NormalCellSize;
        image.pixels.assign(std::size_t(image.width) * image.height, 0);
        drawNormalView(image);
    }

    activeGrid = oldGrid;
    tileImageBuffer = oldTiles;
    if (oldTiles) prepareTileImages();
    viewport = oldViewport;
    settings.EditGrid = oldEditGrid;
    return image;
}
