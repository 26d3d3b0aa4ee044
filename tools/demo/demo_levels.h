// The demo directory's contents: a sample level that looks like a real
// platform level, a library level of ready patterns and the settings file.
// Everything is drawn by fixed rules from a fixed seed, so the files are the
// same on every build.
#pragma once

#include "level/level_grid.h"

// A rock-bordered level of five halls joined by shafts, with floors and
// platforms of solid tiles, backgrounds behind them and techbots, bonuses
// and food on the platforms.
void buildSampleLevel(LevelGrid& grid);

// Every picture in rows at the top left, one view full, then small ready
// pieces (platforms, walls, a room, stairs, object groups) to capture.
void buildLibraryLevel(LevelGrid& grid);

// The text of the demo's "orvandel.cfg".
extern const char* const DemoSettingsText;
