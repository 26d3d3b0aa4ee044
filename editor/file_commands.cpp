#include "editor/file_commands.h"

#include <cstring>

#include "editor/edit_history.h"
#include "editor/file_name_entry.h"
#include "editor/recovery.h"
#include "level/level_files.h"
#include "level/level_grid.h"

namespace {

// Saves the current screen's level; oldName is what it was called before a
// Save As renamed it.
void saveCurrent(const char* oldName) {
    endEdit(); // the changes of a drag under way are saved too
    const int screen = currentScreen;
    if (saveLevel(levelName[screen]) != 0) return;
    markClean(screen);
    dropCopiesAfterSave(screen, oldName, levelName[screen]);
}

} // namespace

void newCommand() {
    endEdit();
    keepCopyOfReplacedLevel(currentScreen, levelName[currentScreen]);
    beginEdit();
    fillGrid(0);
    endEdit();
    markClean(currentScreen);
}

bool openCommand() {
    endEdit();
    const int screen = currentScreen;
    char oldName[LevelNameBytes];
    std::memcpy(oldName, levelName[screen], LevelNameBytes);
    // The step takes in the name typed as well as the grid loaded, so undoing
    // it also puts the old name back: a save after that writes the old level
    // under its own name, never over the file just opened.
    beginEdit();
    if (enterFileName() != 0) {
        endEdit();
        return false;
    }
    keepCopyOfReplacedLevel(screen, oldName);
    loadLevel(levelName[screen], false);
    endEdit();
    markClean(screen); // also when the name was missing: the emptied grid
    return true;
}

void saveCommand() {
    char name[LevelNameBytes];
    std::memcpy(name, levelName[currentScreen], LevelNameBytes);
    saveCurrent(name);
}

void saveAsCommand() {
    // The new name belongs to no step: a drag under way is ended before it.
    endEdit();
    char oldName[LevelNameBytes];
    std::memcpy(oldName, levelName[currentScreen], LevelNameBytes);
    if (enterFileName() == 0) saveCurrent(oldName);
}
