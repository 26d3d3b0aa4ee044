// The map area's cells drawn into the framebuffer: tile pictures in the
// normal view, coloured blocks zoomed out, and the dotted grid. Kept apart
// from the rest of the screen so that programs without a window draw levels
// exactly as the editor does.
#pragma once

#include "level/cell_codes.h"

// Draws the screen cells firstCol..lastCol by firstRow..lastRow (view
// relative, inclusive), with dotted grid edges when EditGrid is on. The caller
// keeps the rectangle inside the visible cells and hides the pointer. Zoomed
// out it also clears the black strip below the blocks.
void drawMapRect(int firstCol, int firstRow, int lastCol, int lastRow);

// Puts the picture of a code at (x, y), replacing all 16 x 16 pixels.
void drawTile(int x, int y, CellCode code);

// Prepares the tile pictures in tileImageBuffer for fast drawing. Start-up
// calls it once the file is read; anyone who changes tileImageBuffer later
// must call it again.
void prepareTileImages();
