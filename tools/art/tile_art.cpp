/*
 * Builds every tile picture in index order. Indices 0..191 are drawn as backgrounds, 192..383 as
 * solid walls, and the rest up to TileFileCount as objects.
 */
#include "tools/art/tile_art.h"

std::vector<TilePicture> drawAllTiles() {
    std::vector<TilePicture> pictures;
    for (int i = 0; i < 192; ++i) pictures.push_back(drawBackgroundTile(i));
    for (int i = 192; i < 384; ++i) pictures.push_back(drawSolidTile(i));
    for (int i = 384; i < TileFileCount; ++i) pictures.push_back(drawObjectTile(i));
    return pictures;
}
