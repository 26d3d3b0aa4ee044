// The classes of active objects that change, scramble, thin and thicken work on.
#pragma once

#include <cstdint>

#include "level/cell_codes.h"

constexpr int ObjectClassCodeCount = 26;
// Techbots first, then bonuses, then food; every code once.
extern const CellCode objectClassCodes[ObjectClassCodeCount];

// A class is a run of objectClassCodes.
struct ObjectClass {
    std::int16_t first;
    std::int16_t count;
};

// Indexed by the class menu's result 1..4 (Techbots, Bonuses, Food,
// Everything); entry 0 is unused and empty.
extern const ObjectClass objectClasses[5];

// Whether the code is one of the class's codes.
bool isClassMember(const ObjectClass& objectClass, CellCode code);
