// The maze generator: a random walk cuts corridors into rock, then background
// pieces, objects, wall edges, wall texture and a backdrop furnish it. One
// state of the random generator gives one exact maze.
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

// Open space while the maze is built (rock is OutsideCode).
constexpr CellCode MazeOpenCode = 0x1180;
// As the below-condition of placeObject: any code will do.
constexpr CellCode AnyCode = 0x7000;

// The cell of the most recent placeObject try, successful or not.
struct MazeCell {
    std::int16_t x;
    std::int16_t y;
};
extern MazeCell lastPlaced;

// The required objects are tried in batches of 30; this many batches each
// before the generator gives up on them. Only a maze without a single fitting
// cell comes near it.
constexpr int RequiredObjectBatches = 10000;

// Replaces activeGrid with a new maze, announcing "Maze Solids...",
// "Maze Background...", "Maze Actives..." and "Beautifying...". With
// placeActives 0 no actives are placed (the message still shows). Uses the
// pattern as scratch space and ends with resetPattern. Returns 0, or 1 when
// the required objects found no place (the maze is complete otherwise).
int generateMaze(int placeActives);

// A direction 0..3 (right, down, left, up) other than d, from randomScaled(4)
// drawn until it differs.
int newDirection(int d);

// Writes code into every cell of the rectangle (corners in any order) that
// holds rock or a cell cut by a vertical move (0x11E0, 0x11A0).
void carveRect(int x1, int y1, int x2, int y2, CellCode code);

// Compares the match piece with the cells from (x, y) on; when all agree,
// writes the write piece from (x, y) on and returns 1, else returns 0 and
// writes nothing. A piece is width, height, then its codes row by row.
int matchAndWrite(int x, int y, const std::uint16_t* match, const std::uint16_t* write);

// Up to 30 random tries (x 5..122, y 5..84) for a cell holding centre with the
// given neighbours; the first fit gets code and the result is 1, else 0.
int placeObject(CellCode code, CellCode centre, CellCode above, CellCode right, CellCode below,
                CellCode left);

// Places the start object 0x3032 with 0x3006 to its right, then the object
// 0x3011, each in floor cells, retrying up to RequiredObjectBatches batches.
// Returns 0 when both stand, 1 when either found no place (0x3006 goes only
// beside a placed 0x3032).
int placeRequiredObjects();
