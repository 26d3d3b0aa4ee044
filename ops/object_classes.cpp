/*
 * Lists each object code once, grouped techbots, bonuses and food, and defines a class as a run of
 * that list; isClassMember scans only that run.
 */
#include "ops/object_classes.h"

const CellCode objectClassCodes[ObjectClassCodeCount] = {
    // Techbots
    0x300B,
    0x300C,
    0x300D,
    0x300E,
    0x3010,
    0x3013,
    0x3022,
    0x303B,
    0x303C,
    // Bonuses
    0x3000,
    0x301D,
    0x301E,
    0x301F,
    0x3023,
    0x302D,
    0x302E,
    0x3050,
    0x3053,
    0x3054,
    0x3055,
    0x3056,
    // Food
    0x3015,
    0x3018,
    0x3029,
    0x3051,
    0x3052,
};

// Everything spans all 26 codes; the empty class 0 makes isClassMember false for any code.
const ObjectClass objectClasses[5] = {
    {0, 0},  // no class
    {0, 9},  // Techbots
    {9, 12}, // Bonuses
    {21, 5}, // Food
    {0, 26}, // Everything
};

bool isClassMember(const ObjectClass& objectClass, CellCode code) {
    for (int i = objectClass.first; i < objectClass.first + objectClass.count; ++i)
        if (objectClassCodes[i] == code) return true;
    return false;
}
