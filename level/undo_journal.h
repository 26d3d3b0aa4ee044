// The undo history of one level: a list of steps, each holding only the cells
// (and the file name) that one user action changed, so that stepping back and
// forth gives the grid back byte for byte. It also knows which state was last
// saved or loaded, for the unsaved mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "level/level_files.h"
#include "level/level_grid.h"

// One step. Its values are those of the other side of the step: the state
// before it while it is done, the state after it while it is undone. Undo and
// redo both swap them with the grid, so one copy serves both directions.
struct UndoStep {
    // Runs of cells, each as: index of its first cell, length, values.
    std::vector<std::uint16_t> runs;
    bool hasName = false;           // the step changed the file name
    char name[LevelNameBytes] = {}; // the other side's name when hasName
};

// Room for far more than 1000 steps of the heaviest kind (a whole grid,
// about 23 KB each).
constexpr std::size_t DefaultJournalBytes = std::size_t{64} << 20;

// Stands for "no state": the clean state was dropped from the history or can
// no longer be reached.
constexpr std::size_t NoJournalState = static_cast<std::size_t>(-1);

struct UndoJournal {
    std::deque<UndoStep> steps;
    // Steps done: the grid is in state number `done` (0 = before the first).
    std::size_t done = 0;
    // The state number that was last saved or loaded, or NoJournalState.
    std::size_t clean = 0;
    // Memory held by the steps; the oldest are dropped to stay within byteLimit.
    std::size_t bytes = 0;
    std::size_t byteLimit = DefaultJournalBytes;
    std::vector<std::uint16_t> scratch; // reused while a step is built
};

// No steps, and the present state is the clean one. Keeps byteLimit.
void journalClear(UndoJournal& journal);

// Records one action that took the grid from `before` to `after` and the name
// from nameBefore to nameAfter. Drops the steps that could have been redone,
// then the oldest steps while over the byte limit (always keeping the new
// one). Returns false, recording nothing, when neither grid nor name changed.
bool journalRecord(UndoJournal& journal, const LevelGrid& before, const char* nameBefore,
                   const LevelGrid& after, const char* nameAfter);

// Takes the grid (and the name, when the step changed it) one step back or
// forward. The grid must be in the state the journal left it in. Return
// false, changing nothing, when there is no step to take; `nameChanged`
// tells whether the name was put back.
bool journalUndo(UndoJournal& journal, LevelGrid& grid, char* name, bool& nameChanged);
bool journalRedo(UndoJournal& journal, LevelGrid& grid, char* name, bool& nameChanged);

// The present state is now the clean one (after a save or a load).
void journalMarkClean(UndoJournal& journal);

// Whether the present state is the clean one.
bool journalAtClean(const UndoJournal& journal);
