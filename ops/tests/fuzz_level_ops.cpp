// Every level operation on levels and arguments made from the input, up to
// four in a row. The level's cells come from a palette of 16 codes that the
// input chooses, so objects, backgrounds, solids and odd codes all turn up in
// quantity. After each operation the rules that hold for it are checked:
// what a plain model gives for the searches, which cells may change for the
// object operations, and the pattern's size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "ops/flood_paste.h"
#include "ops/grid_search.h"
#include "ops/maze.h"
#include "ops/mirror_level.h"
#include "ops/object_classes.h"
#include "ops/object_ops.h"
#include "platform/random.h"

namespace {

// The input, read from the front; zeros once it is used up.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
};

// The answers the two dialogs of the object operations get.
int menuAnswers[2];
int menuAsked;
bool menuDismissed;
int answerMenu(int, int, const char* const*, int count) {
    int answer = menuAnswers[menuAsked++ % 2] % (count + 2); // 0 and count + 1: dismissed, none
    if (answer > count) answer = 0;
    if (answer == 0) menuDismissed = true;
    return answer;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_level_ops: %s\n", what);
    std::abort();
}

bool isObject(CellCode code) {
    return code >= 0x3000;
}

void checkPattern() {
    if (patternSize.width < 1 || patternSize.width > LevelCols || patternSize.height < 1 ||
        patternSize.height > LevelRows)
        fail("pattern size out of range");
}

void runOperation(Reader& in) {
    static LevelGrid before;
    before = *activeGrid;
    const int operation = in.byte() % 12;
    const int x = in.byte() % (LevelCols + 4) - 2, y = in.byte() % (LevelRows + 4) - 2;
    const CellCode a = in.word(), b = in.word();
    menuAnswers[0] = in.byte();
    menuAnswers[1] = in.byte();
    menuAsked = 0;
    menuDismissed = false;
    const PatternSize patternBefore = patternSize;
    switch (operation) {
    case 0:
        replaceCode(a, b);
        for (int i = 0; i < LevelCells; ++i)
            if (activeGrid->cells[i] != (before.cells[i] == a ? b : before.cells[i]))
                fail("replace");
        break;
    case 1: {
        pasteOverCode(a);
        for (int i = 0; i < LevelCells; ++i) {
            const int cx = i % LevelCols, cy = i / LevelCols;
            const CellCode want = before.cells[i] == a ? getPatternCell(cx % patternSize.width,
                                                                        cy % patternSize.height)
                                                       : before.cells[i];
            if (activeGrid->cells[i] != want) fail("paste over");
        }
        break;
    }
    case 2:
        floodPaste(x, y);
        break;
    case 3:
        mirrorLevel();
        break;
    case 4:
        generateMaze(a & 1);
        if (patternSize.width != 1 || patternSize.height != 1) fail("maze leaves a pattern");
        break;
    case 5:
    case 6:
    case 7:
    case 8: {
        void (*const ops[])() = {changeObjects, scrambleObjects, thinObjects, thickenObjects};
        ops[operation - 5]();
        for (int i = 0; i < LevelCells; ++i) {
            const CellCode was = before.cells[i], now = activeGrid->cells[i];
            if (was == now) continue;
            // Change and thin touch only objects; thin leaves the background
            // found to the left (0x1800 counts as one there) or 0; thicken
            // writes objects, only over background cells.
            if (operation == 5 && (!isObject(was) || !isObject(now))) fail("change");
            if (operation == 7 && (!isObject(was) || now > 0x1800)) fail("thin");
            if (operation == 8 && (was >= 0x1800 || !isObject(now))) fail("thicken");
        }
        // A dismissed dialog leaves everything as it was; a scramble that
        // ran used the pattern as scratch and leaves one cell of code 0.
        if (menuDismissed) {
            if (std::memcmp(&before, activeGrid, sizeof before) != 0)
                fail("a dismissed dialog changed the level");
            if (patternSize.width != patternBefore.width ||
                patternSize.height != patternBefore.height)
                fail("a dismissed dialog changed the pattern");
        } else if (operation == 6 && (patternSize.width != 1 || patternSize.height != 1 ||
                                      getPatternCell(0, 0) != 0)) {
            fail("scramble leaves a pattern");
        }
        break;
    }
    case 9:
        captureWholeLevel();
        break;
    case 10: {
        // A new pattern from the input: size and cells.
        patternSize = {static_cast<std::int16_t>(a % LevelCols + 1),
                       static_cast<std::int16_t>(b % LevelRows + 1)};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) setPatternCell(i, j, in.word());
        break;
    }
    case 11:
        swapCodes(a, b, (x & 1) != 0);
        break;
    }
    checkPattern();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!workLevel && allocateGrids() != 0) return 0;
    uiHooks.popupMenu = answerMenu;
    Reader in{data, size};
    seedRandom(in.word());
    resetPattern();
    patternSize = {1, 1};
    CellCode palette[16];
    for (CellCode& code : palette) code = in.word();
    const int operations = in.byte() % 4 + 1;
    std::uint8_t steps[4 * 10];
    for (std::uint8_t& s : steps) s = in.byte();
    // The rest of the input, four bits a cell, repeated over the level.
    const std::size_t levelStart = in.at;
    for (int i = 0; i < LevelCells; ++i) {
        const std::size_t n = size - levelStart;
        const std::uint8_t bits = n ? data[levelStart + (i / 2) % n] >> (4 * (i % 2)) & 15 : 0;
        activeGrid->cells[i] = palette[bits];
    }
    Reader script{steps, sizeof steps};
    for (int k = 0; k < operations; ++k) runOperation(script);
    return 0;
}
