/*
 * Moves levels between disk and activeGrid. loadLevel reads the bytes through readLevelFile and
 * gridFromBytes. saveLevel converts the grid with gridToBytes and writes it through a replacement
 * file. Both talk to the user only through uiHooks, and levelName keeps one file name per screen.
 */
#include "level/level_files.h"

#include <cstdio>
#include <cstring>

#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/dos_files.h"

char levelName[2][LevelNameBytes] = {};

std::string levelFilePath(const char* name) {
    // The library file skips LevelPath, so it is always looked for under its bare name.
    if (std::strcmp(name, LibraryFileName) == 0) return name;
    return std::string(settings.LevelPath) + name;
}

int readLevelFile(const char* path, std::uint8_t (&bytes)[LevelFileBytes], int& count) {
    std::FILE* file = dosOpenRegular(path);
    if (!file) return 1;
    count = static_cast<int>(std::fread(bytes, 1, LevelFileBytes, file));
    std::fclose(file);
    return 0;
}

int loadLevel(const char* name, bool quiet) {
    if (!quiet) uiHooks.showMessage("Loading...");
    // Runs even when quiet, so the display is brought up to date before the read.
    uiHooks.showNow();
    std::uint8_t bytes[LevelFileBytes];
    int count = 0;
    if (readLevelFile(levelFilePath(name).c_str(), bytes, count) != 0) {
        if (!quiet) uiHooks.errorBeep();
        // Clears the grid that was to be loaded, since fillGrid writes activeGrid.
        fillGrid(0);
        uiHooks.clearMessage();
        return 1;
    }
    gridFromBytes(*activeGrid, bytes, count);
    if (!quiet) uiHooks.clearMessage();
    return 0;
}

int saveLevel(const char* name) {
    uiHooks.showMessage("Saving...");
    uiHooks.showNow();
    std::uint8_t bytes[LevelFileBytes];
    gridToBytes(*activeGrid, bytes);
    ReplacementFile out;
    bool ok = beginReplacement(out, levelFilePath(name).c_str()) == 0;
    // A short write abandons the replacement so the old file stays; the commit runs only when
    // every byte went out.
    if (ok && std::fwrite(bytes, 1, sizeof bytes, out.file) != sizeof bytes) {
        abandonReplacement(out);
        ok = false;
    }
    if (ok) ok = commitReplacement(out) == 0;
    if (!ok) {
        uiHooks.errorBeep();
        uiHooks.clearMessage();
        uiHooks.showMessage("ERROR SAVING LEVEL!");
        // The error message stays up until the user answers, and is cleared after.
        uiHooks.waitKeyOrClick();
        uiHooks.clearMessage();
        return 1;
    }
    uiHooks.clearMessage();
    return 0;
}
