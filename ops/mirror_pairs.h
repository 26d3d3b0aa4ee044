// The code tables of mirroring: which handed tiles and objects swap, and which
// objects stay where the flip put them.
#pragma once

#include <cstddef>
#include <span>

#include "level/cell_codes.h"

// A two-way pair exchanges a and b; a one-way pair turns a into b only.
struct MirrorPair {
    CellCode a;
    CellCode b;
    bool oneWay;
};

// Applied in this order, each over the whole level; some codes occur in more
// than one entry, so the order decides the result.
extern const std::span<const MirrorPair> mirrorBackgroundPairs; // 25 entries
extern const std::span<const MirrorPair> mirrorSolidPairs;      // 31 entries
extern const std::span<const MirrorPair> mirrorActivePairs;     // 7 entries

// The two objects that are pulled back against the nearest solid on their left.
constexpr CellCode ExtFloorSwapCode = 0x3036; // changes places with the solid
constexpr CellCode ExtFloorMoveCode = 0x3019; // moves to just right of the solid

// Objects the shuffle stage never moves.
extern const std::span<const CellCode> shuffleExemptCodes; // 14 codes
