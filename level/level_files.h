// Raw level files: the 23040 bytes of a grid, loaded into and saved from
// activeGrid, and the file name kept for each screen.
#pragma once

#include <cstdint>
#include <string>

#include "level/cell_codes.h"

constexpr int LevelNameBytes = 13; // 12 characters and the terminator

// The file name of each screen, indexed by currentScreen.
extern char levelName[2][LevelNameBytes];

// The library level always lives in the current directory.
constexpr const char* LibraryFileName = "LIBRARY.OV";

// LevelPath followed by the name, or the name alone for the library file.
std::string levelFilePath(const char* name);

// The first 23040 bytes (or fewer, of a shorter file) of a level file into
// bytes, count telling how many. Returns 1 when it cannot be opened; only a
// regular file is read, so a FIFO or a device never holds up the editor.
int readLevelFile(const char* path, std::uint8_t (&bytes)[LevelFileBytes], int& count);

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
