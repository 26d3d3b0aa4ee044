// The fixed tables of the maze generator: moves, pieces, object placements,
// wall edges, texture and backdrop.
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

// One move of the walker: its step and the code it carves with, so that a
// carved cell remembers which move cut it.
struct MazeDirection {
    std::int8_t colStep;
    std::int8_t rowStep;
    CellCode carveCode;
};
extern const MazeDirection mazeDirections[4]; // right, down, left, up

// Pieces: width, height, then width x height codes row by row, top first.
extern const std::uint16_t deadEndTop[];
extern const std::uint16_t deadEndBottom[];
extern const std::uint16_t wallBlock[];

// A background piece is written where its match piece fits.
struct BackgroundKind {
    const std::uint16_t* match;
    const std::uint16_t* write;
};
constexpr int BackgroundKindCount = 13;
extern const BackgroundKind backgroundKinds[BackgroundKindCount];

// An object and what its cell and the four neighbours must hold.
struct ActivePlacement {
    CellCode code;
    CellCode centre;
    CellCode above;
    CellCode right;
    CellCode below;
    CellCode left;
};

// A row of a weighted table: draws up to and including lastDraw choose it.
// extraDraw > 0 asks for one more draw randomMod(extraDraw) that must be 0.
struct WeightedActive {
    std::int16_t lastDraw;
    std::int16_t extraDraw;
    ActivePlacement place;
};

struct ActivesTable {
    int drawRange; // the table is chosen from with randomMod(drawRange)
    int rowCount;
    const WeightedActive* rows;
};
extern const ActivesTable activesTable1; // bonuses and food, 40 draws
extern const ActivesTable activesTable2; // techbots and wall-hugging objects, 30 draws
extern const ActivesTable activesTable3; // rarer objects, 11 draws

// The row of a table that a draw chooses.
const WeightedActive& activeForDraw(const ActivesTable& table, int draw);

// Rock cell codes by rock neighbours: 1 above, 2 left, 4 right, 8 below.
extern const CellCode wallEdgeTable[16];
// Rock inside rock, 0x2680 twice as often as 0x26A0.
extern const CellCode wallTextureCodes[3];
// The backdrop laid over the open space, 5 columns x 4 rows.
constexpr int BackdropCols = 5;
constexpr int BackdropRows = 4;
extern const CellCode backdropPattern[BackdropCols * BackdropRows];
