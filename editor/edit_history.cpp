/*
 * Keeps one undo journal per screen, 0 for the work level and 1 for the library level, and one
 * open edit shared by both. beginEdit copies the current screen's grid and name. endEdit hands
 * that copy and the present state to journalRecord for the screen the edit began on, so an edit
 * still lands on the right journal after a screen switch. Undo, redo and markClean each close the
 * open edit first, so its changes are in the journal before the journal moves.
 */
#include "editor/edit_history.h"

#include <cstring>

#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/undo_journal.h"

namespace {

UndoJournal journals[2];

// The edit under way: the screen it began on and that screen's state then.
struct OpenEdit {
    bool open = false;
    int screen = 0;
    LevelGrid before;
    char name[LevelNameBytes];
};
OpenEdit openEdit;

LevelGrid* gridOf(int screen) {
    // Any screen other than 1 maps to the work level; validScreen rejects the rest.
    return screen == 1 ? libraryLevel : workLevel;
}

bool validScreen(int screen) {
    return (screen == 0 || screen == 1) && gridOf(screen) != nullptr;
}

HistoryStep takeStep(bool forward) {
    endEdit();
    const int screen = currentScreen;
    if (!validScreen(screen)) return HistoryStep::Nothing;
    bool nameChanged = false;
    UndoJournal& journal = journals[screen];
    const bool moved = forward
                           ? journalRedo(journal, *gridOf(screen), levelName[screen], nameChanged)
                           : journalUndo(journal, *gridOf(screen), levelName[screen], nameChanged);
    if (!moved) return HistoryStep::Nothing;
    return nameChanged ? HistoryStep::GridAndName : HistoryStep::Grid;
}

} // namespace

void resetEditHistory() {
    for (UndoJournal& journal : journals) {
        journalClear(journal);
        journal.byteLimit = DefaultJournalBytes;
    }
    openEdit.open = false;
}

void beginEdit() {
    endEdit();
    if (!validScreen(currentScreen)) return;
    openEdit.open = true;
    openEdit.screen = currentScreen;
    openEdit.before = *gridOf(currentScreen);
    std::memcpy(openEdit.name, levelName[currentScreen], LevelNameBytes);
}

void endEdit() {
    if (!openEdit.open) return;
    openEdit.open = false;
    const int screen = openEdit.screen;
    if (!validScreen(screen)) return;
    journalRecord(journals[screen], openEdit.before, openEdit.name, *gridOf(screen),
                  levelName[screen]);
}

void continueDrag() {
    if (openEdit.open && openEdit.screen == currentScreen) return;
    beginEdit();
}

HistoryStep undoEdit() {
    return takeStep(false);
}

HistoryStep redoEdit() {
    return takeStep(true);
}

void markClean(int screen) {
    endEdit();
    if (screen == 0 || screen == 1) journalMarkClean(journals[screen]);
}

bool levelModified(int screen) {
    if (!validScreen(screen)) return false;
    if (!journalAtClean(journals[screen])) return true;
    // The journal is at its clean step, but an open drag may already have changed the grid, so the
    // grid is compared byte for byte with the copy taken at beginEdit.
    return openEdit.open && openEdit.screen == screen &&
           std::memcmp(&openEdit.before, gridOf(screen), sizeof(LevelGrid)) != 0;
}

std::size_t editStepCount(int screen) {
    // No range check here: screen must be 0 or 1.
    return journals[screen].steps.size();
}

std::size_t editHistoryBytes(int screen) {
    return journals[screen].bytes;
}

void setEditHistoryLimit(std::size_t bytes) {
    for (UndoJournal& journal : journals)
        journal.byteLimit = bytes != 0 ? bytes : DefaultJournalBytes;
}
