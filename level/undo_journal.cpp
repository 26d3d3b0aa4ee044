#include "level/undo_journal.h"

#include <cstring>
#include <utility>

namespace {

// Cells compared at a time while skipping what did not change: a whole level
// is mostly unchanged by a stamp, and wide compares skip it quickly.
constexpr int SkipBlock = 16;
// Unchanged cells between two changed ones that are taken into one run: a
// run's head costs two words, so a gap this short costs no more.
constexpr int MaxGap = 2;

// The memory a step holds as the heap spends it: the record, and its block
// of values with the allocator's bookkeeping (16 bytes a block, sizes in
// steps of 16), so the limit holds for many tiny steps as well.
std::size_t stepBytes(const UndoStep& step) {
    const std::size_t values = step.runs.capacity() * sizeof(std::uint16_t);
    return sizeof(UndoStep) + (values == 0 ? 0 : (values + 16 + 15) / 16 * 16);
}

int firstDifference(const CellCode* a, const CellCode* b, int from) {
    int i = from;
    while (i + SkipBlock <= LevelCells && std::memcmp(a + i, b + i, SkipBlock * 2) == 0)
        i += SkipBlock;
    while (i < LevelCells && a[i] == b[i]) ++i;
    return i;
}

// Fills `runs` with the cells of `before` that differ from `after`.
void collectRuns(const LevelGrid& before, const LevelGrid& after,
                 std::vector<std::uint16_t>& runs) {
    const CellCode* a = before.cells;
    const CellCode* b = after.cells;
    runs.clear();
    int i = firstDifference(a, b, 0);
    while (i < LevelCells) {
        const int start = i;
        int end = i;
        for (;;) {
            while (end < LevelCells && a[end] != b[end]) ++end;
            int next = end;
            while (next < LevelCells && next - end < MaxGap && a[next] == b[next]) ++next;
            if (next >= LevelCells || a[next] == b[next]) break;
            end = next;
        }
        runs.push_back(static_cast<std::uint16_t>(start));
        runs.push_back(static_cast<std::uint16_t>(end - start));
        runs.insert(runs.end(), a + start, a + end);
        i = firstDifference(a, b, end);
    }
}

// Swaps the step's values with the grid's (and its name with the slot).
void swapStep(UndoStep& step, LevelGrid& grid, char* name) {
    std::size_t k = 0;
    while (k < step.runs.size()) {
        const std::size_t start = step.runs[k];
        const std::size_t length = step.runs[k + 1];
        std::uint16_t* values = &step.runs[k + 2];
        for (std::size_t j = 0; j < length; ++j) std::swap(grid.cells[start + j], values[j]);
        k += 2 + length;
    }
    if (step.hasName) {
        char held[LevelNameBytes];
        std::memcpy(held, name, LevelNameBytes);
        std::memcpy(name, step.name, LevelNameBytes);
        std::memcpy(step.name, held, LevelNameBytes);
    }
}

void dropOldest(UndoJournal& j) {
    j.bytes -= stepBytes(j.steps.front());
    j.steps.pop_front();
    --j.done;
    // State 0 went with the step; every later state moves down by one.
    if (j.clean == 0)
        j.clean = NoJournalState;
    else if (j.clean != NoJournalState)
        --j.clean;
}

} // namespace

void journalClear(UndoJournal& j) {
    j.steps.clear();
    j.done = 0;
    j.clean = 0;
    j.bytes = 0;
}

bool journalRecord(UndoJournal& j, const LevelGrid& before, const char* nameBefore,
                   const LevelGrid& after, const char* nameAfter) {
    const bool nameChanged = std::strncmp(nameBefore, nameAfter, LevelNameBytes) != 0;
    collectRuns(before, after, j.scratch);
    if (j.scratch.empty() && !nameChanged) return false;

    // A new change after an undo: the undone steps can no longer be redone.
    while (j.steps.size() > j.done) {
        j.bytes -= stepBytes(j.steps.back());
        j.steps.pop_back();
    }
    if (j.clean != NoJournalState && j.clean > j.done) j.clean = NoJournalState;

    UndoStep& step = j.steps.emplace_back();
    step.runs.assign(j.scratch.begin(), j.scratch.end()); // exactly the size needed
    step.hasName = nameChanged;
    if (nameChanged) std::strncpy(step.name, nameBefore, LevelNameBytes - 1);
    j.bytes += stepBytes(step);
    ++j.done;
    while (j.bytes > j.byteLimit && j.steps.size() > 1) dropOldest(j);
    return true;
}

bool journalUndo(UndoJournal& j, LevelGrid& grid, char* name, bool& nameChanged) {
    nameChanged = false;
    if (j.done == 0) return false;
    --j.done;
    swapStep(j.steps[j.done], grid, name);
    nameChanged = j.steps[j.done].hasName;
    return true;
}

bool journalRedo(UndoJournal& j, LevelGrid& grid, char* name, bool& nameChanged) {
    nameChanged = false;
    if (j.done >= j.steps.size()) return false;
    swapStep(j.steps[j.done], grid, name);
    nameChanged = j.steps[j.done].hasName;
    ++j.done;
    return true;
}

void journalMarkClean(UndoJournal& j) {
    j.clean = j.done;
}

bool journalAtClean(const UndoJournal& j) {
    return j.clean == j.done;
}
