// A whole level as a picture, drawn by the editor's own map code, so a
// picture shows exactly what the editor's map area shows.
#pragma once

#include <cstdint>

#include "level/level_grid.h"
#include "tools/tilesheet/png_image.h"

struct LevelPictureView {
    bool zoomedOut = false; // the zoomed-out map area instead of every tile picture
    bool grid = false;      // the dotted grid the editor draws with EditGrid on
};

// The normal view gives 2048 x 1440 pixels: each cell's 16 x 16 picture at
// (16 col, 16 row), as the editor draws it at any scroll position. Zoomed out
// it gives the editor's zoomed-out map area, screen rows 16 to 465: 640 x 450
// pixels, the fill patterns in the phase the screen gives them. tileFile is
// the 63650 bytes of "orvandel.dat". Uses the editor's drawing state (the
// framebuffer, the view, the grid setting) while it works and puts the state
// it reads back afterwards.
IndexedImage drawLevelPicture(const LevelGrid& grid, const std::uint8_t* tileFile,
                              const LevelPictureView& view);
