// Change, scramble, thin and thicken: the Special menu entries that rework one
// class of objects at random. Each asks for the class and the share first; a
// dismissed menu leaves the level as it was.
#pragma once

#include <cstdint>

// The last answer to "How Many To Affect?": 1 for 100 % down to 10 for 10 %.
extern std::int16_t affectChoice;

// "Which Object Class?": 1 Techbots, 2 Bonuses, 3 Food, 4 Everything, 0 when
// dismissed.
int chooseObjectClass();

// "How Many To Affect?": 1 (100 %) .. 10 (10 %), 0 when dismissed.
int chooseAffectShare();

// One draw: true with a chance of (11 - choice) / 10.
bool isAffected(int choice);

// Each affected member becomes a random member of its class ("Changing Level...").
void changeObjects();
// Each affected member in columns 1..126 moves to a random background cell at
// most 10 cells away whose left neighbour holds the same code; its old cell
// takes the background found to its left ("Scrambling Level..."). Uses the
// pattern as scratch space and ends with resetPattern.
void scrambleObjects();
// Each affected member gives way to the background found to its left, or 0
// ("Thinning Level...").
void thinObjects();
// Each affected member in columns 1..126 whose right neighbour is background
// gets a random member there ("Thickening Level...").
void thickenObjects();
