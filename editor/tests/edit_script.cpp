/*
 * Drives the editor the way a user would. Map cells become pixel positions, and each action
 * becomes queued headless keys or pointer states. Every action ends in run, which passes the main
 * loop until the queues drain, so the editor has used one action before the next is queued. The
 * fixture fills the work level from seed 7 and writes a level from seed 8 to OTHER.KZ1.
 */
#include "editor/tests/edit_script.h"

#include <cstring>

#include "level/level_files.h"
#include "level/settings.h"
#include "ops/object_classes.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

// Normal view uses 16-pixel cells, and +8 lands mid-cell, so column 2 gives 40.
int px(int col) {
    return col * 16 + 8;
}
// Rows start below the 16-pixel top bar, so row 0 gives 16 + 0 + 8 = 24.
int py(int row) {
    return 16 + row * 16 + 8;
}

} // namespace

bool LevelState::operator==(const LevelState& other) const {
    // The grids are compared as raw storage, and the names as strings.
    return std::memcmp(&grid, &other.grid, sizeof grid) == 0 && name == other.name;
}

LevelState levelState(int screen) {
    LevelState state;
    // Screen 1 reads the library level; any other number reads the work level.
    state.grid = *(screen == 1 ? libraryLevel : workLevel);
    state.name = levelName[screen];
    return state;
}

void fillTestLevel(LevelGrid& grid, unsigned seed) {
    unsigned x = seed * 2654435761u + 1;
    for (CellCode& cell : grid.cells) {
        // One linear congruential step per cell. Its upper bits choose the kind: rolls 0-11 give
        // background, 12-15 solids, 16-19 objects.
        x = x * 1103515245u + 12345u;
        const unsigned roll = (x >> 16) % 20;
        if (roll < 12)
            cell = static_cast<CellCode>(((x >> 8) % 8) * 32); // a few backgrounds
        else if (roll < 16)
            cell = static_cast<CellCode>(0x1800 + ((x >> 8) % 4) * 32); // solids
        else
            cell = objectClassCodes[(x >> 8) % ObjectClassCodeCount];
    }
}

std::vector<unsigned char> levelBytes(const LevelGrid& grid) {
    std::vector<unsigned char> bytes(LevelFileBytes);
    gridToBytes(grid, bytes.data());
    return bytes;
}

void EditScript::run() {
    // At most 200 passes, so an editor that never drains its queues cannot hang a test.
    for (int n = 0; n < 200 && (keysBuffered() > 0 || headlessMouseQueueLength() > 0); ++n)
        mainLoopPass(loop);
    // The closing pass rests the pointer on the top bar (y 5 is above row 0's 16) with no button
    // held.
    headlessQueueMouse(600, 5, 0);
    mainLoopPass(loop);
}

void EditScript::keys(std::initializer_list<int> codes) {
    for (int code : codes) headlessPushKey(code);
    run();
}

void EditScript::type(const char* text) {
    for (const char* c = text; *c; ++c) headlessPushKey(*c);
    run();
}

void EditScript::click(int col, int row, int buttons) {
    headlessQueueMouse(px(col), py(row), buttons);
    // The release on the same cell completes the click.
    headlessQueueMouse(px(col), py(row), 0);
    run();
}

void EditScript::shiftClick(int col, int row, int buttons) {
    headlessSetShift(true);
    // Shift stays down only for the click's passes.
    click(col, row, buttons);
    headlessSetShift(false);
}

void EditScript::drag(const std::vector<std::pair<int, int>>& cells, int buttons) {
    for (const auto& [col, row] : cells) headlessQueueMouse(px(col), py(row), buttons);
    // The release repeats the last cell with no button, so cells must not be empty.
    headlessQueueMouse(px(cells.back().first), py(cells.back().second), 0);
    run();
}

void EditScript::undo() {
    // Ctrl+Z arrives as control code 26, and Ctrl+Y as 25.
    keys({26});
}

void EditScript::redo() {
    keys({25});
}

void EditScript::redoShiftZ() {
    headlessPressKey(29, KeyModCtrl | KeyModShift, 'z');
    run();
}

void ScriptedEditorTest::SetUp() {
    EditorTest::SetUp();
    headlessSetIdleLimit(20000);
    settings.AutoFilename = 0;
    fillTestLevel(*workLevel, 7);
    std::strcpy(levelName[0], "KORMATH1.KZ1");
    LevelGrid other;
    fillTestLevel(other, 8);
    // A level from a different seed, so opening it visibly replaces the work level.
    writeFile("OTHER.KZ1", levelBytes(other));
    // Every test starts after one settled pass, with empty queues.
    script.run();
}
