// Our own tile pictures, drawn by code so that they can be changed and drawn
// again: dark, quiet backgrounds; plainly solid, bevelled walls; bright object
// symbols on black.
#pragma once

#include <vector>

#include "tools/tilesheet/tile_records.h"

// Background pictures 0..191: black with sparse dark detail.
TilePicture drawBackgroundTile(int index);
// Solid pictures 192..383: fully covered, raised or textured walls.
TilePicture drawSolidTile(int index);
// Object pictures 384..474: bright symbols on black.
TilePicture drawObjectTile(int index);

// All 475 pictures in tile order.
std::vector<TilePicture> drawAllTiles();
