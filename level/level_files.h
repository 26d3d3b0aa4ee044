// Raw level files: the 23040 bytes of a grid, loaded into and saved from
// activeGrid, and the file name kept for each screen.
#pragma once

#include <cstdint>
#include <string>

constexpr int LevelNameBytes = 13;  // 12 characters and the terminator

// The file name of each screen, indexed by currentScreen.
extern char levelName[2][LevelNameBytes];

// The library level always lives in the current directory.
constexpr const char* LibraryFileName = "LIBRARY.OV";

// LevelPath followed by the name, or the name alone for the library file.
std::string levelFilePath(const char* name);

// Reads the named level into activeGrid. A short file fills the grid from its
// start and leaves the rest; bytes past 23040 are not read. A file that cannot
// be opened clears the grid to code 0 and returns 1 (with a beep unless
// quiet); quiet also drops the "Loading..." message.
int loadLevel(const char* name, bool quiet);

// Writes activeGrid to the named file. The old file is replaced only once the
// whole grid is safely on disk, and never when the user may not write it; any
// failure shows "ERROR SAVING LEVEL!", waits for the user and returns 1 with
// the old file as it was.
int saveLevel(const char* name);
