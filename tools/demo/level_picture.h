// A whole level drawn with its tile pictures, 16 pixels to a cell, for
// looking at a level outside the editor.
#pragma once

#include <vector>

#include "level/level_grid.h"
#include "tools/tilesheet/png_image.h"
#include "tools/tilesheet/tile_records.h"

// 2048 x 1440 pixels; each cell shows the picture its code selects.
IndexedImage drawLevelPicture(const LevelGrid& grid, const std::vector<TilePicture>& pictures);
