// The undo history of each screen (work level, library level). The main loop
// brackets every user action with beginEdit and endEdit; the end stores what
// the action changed as one step of the screen it began on. No level
// operation needs to know about undo, and an action that changed nothing
// makes no step.
#pragma once

#include <cstddef>

// Both histories empty, both levels in their clean state, no edit open, the
// default limit.
void resetEditHistory();

// Opens an edit on the current screen: remembers its grid and name as they
// are now. An edit still open is ended first.
void beginEdit();

// Ends the open edit, if any, recording what changed since beginEdit as one
// step of the screen it began on.
void endEdit();

// For each stamp of a drag: opens an edit unless one is already open on the
// current screen, so a whole drag, however many stamps, is one step.
void continueDrag();

// Result of undoEdit and redoEdit.
enum class HistoryStep {
    Nothing,     // no step to take; nothing changed
    Grid,        // the grid changed
    GridAndName, // the grid and the name slot changed (an Open undone or redone)
};

// One step back or forward on the current screen. Ends an open edit first.
HistoryStep undoEdit();
HistoryStep redoEdit();

// The screen's present state is its clean one (after a save, a load, File ->
// New). Ends an open edit first, so its changes count as saved too.
void markClean(int screen);

// Whether the screen's level differs from its clean state: a state other than
// the clean one, or changes of an edit still open (a drag under way).
bool levelModified(int screen);

// For tests and benchmarks: the number of steps held for a screen, the memory
// they take, and the limit of each history in bytes (0: the default, 64 MiB).
std::size_t editStepCount(int screen);
std::size_t editHistoryBytes(int screen);
void setEditHistoryLimit(std::size_t bytes);
