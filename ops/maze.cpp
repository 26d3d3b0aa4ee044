/*
 * Builds a maze in activeGrid from the random generator alone. Rock fills the grid, a random walk
 * cuts corridors with codes that depend on the direction of the move, those codes all become open
 * floor, and pieces matching two tables are overwritten. Required objects, background pieces and,
 * on request, actives then go onto open floor. Wall edges and texture are worked out against a
 * snapshot of the level held in the pattern buffer, and the backdrop is pasted over the remaining
 * floor. Every step draws from the one generator in a fixed order, so one extra or missing draw
 * changes all that follows.
 */
#include "ops/maze.h"

#include <utility>

#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "ops/grid_search.h"
#include "ops/maze_tables.h"
#include "platform/random.h"

// Set on every try, so placeRequiredObjects can read it right after a successful placeObject to
// put the companion to its right.
MazeCell lastPlaced = {0, 0};

namespace {

constexpr CellCode Rock = OutsideCode;
constexpr CellCode Open = MazeOpenCode;
// Cells carved by a vertical move; later moves may carve through them again.
constexpr CellCode CarvedDown = 0x11A0;
constexpr CellCode CarvedUp = 0x11E0;
constexpr int DirDown = 1;
constexpr int DirUp = 3;
constexpr int VerticalStep = 4;

constexpr CellCode StartObject = 0x3032;
constexpr CellCode StartCompanion = 0x3006;
constexpr CellCode SecondObject = 0x3011;

void carveWalk() {
    // Between 2500 and 4950 steps; for example, a draw of 10 gives 60 * 50 = 3000.
    const int steps = (randomMod(50) + 50) * 50;
    int turnChance = randomMod(100) + 1;
    int stride = randomMod(8) + 1;
    int d = randomScaled(2);
    // The stride is 1..8, so the walk starts somewhere from (11, 11) to (18, 18).
    int x = stride + 10;
    int y = stride + 10;
    // The first cut covers the start cell and the two cells above it, as every later move cuts
    // three rows.
    carveRect(x, y, x, y - 2, mazeDirections[d].carveCode);
    for (int step = 0; step < steps; ++step) {
        if (randomScaled(100) <= turnChance) d = newDirection(d);
        // A walker on a cell cut by a vertical move does not carry on the
        // same way at once.
        const CellCode cur = getCell(x, y);
        if (cur == CarvedUp && d == DirUp) d = newDirection(d);
        if (cur == CarvedDown && d == DirDown) d = newDirection(d);
        const int nx = x + mazeDirections[d].colStep * stride;
        // Columns move by the stride and rows by 4 for each unit of rowStep.
        const int ny = y + mazeDirections[d].rowStep * VerticalStep;
        // A move that would leave the bounds only turns; the walker stays put and the step still
        // counts. For example, ny = 5 is refused.
        if (nx < 4 || nx > 122 || ny < 6 || ny > 84) {
            d = newDirection(d);
            continue;
        }
        // A cut is made only into rock, but the walker moves even when the target is already a
        // corridor.
        if (getCell(nx, ny) == Rock) {
            const CellCode k = mazeDirections[d].carveCode;
            carveRect(x, y, nx, ny, k);
            carveRect(x, y - 1, nx, ny - 1, k);
            carveRect(x, y - 2, nx, ny - 2, k);
        }
        x = nx;
        y = ny;
        // steps / 10 is at least 250, so the divisor is never zero; each redraw has about one
        // chance in steps / 10.
        if (randomMod(steps / 10) == 0) turnChance = randomMod(100) + 1;
        if (randomMod(steps / 10) == 0) stride = randomMod(8) + 1;
    }
}

void fillDeadEnds() {
    // Writes change the cells that later matches read, so these scan directions (the first pass
    // down, the second up from row 82) decide which pieces are filled.
    for (int y = 1; y <= 82; ++y)
        for (int x = 1; x <= 123; ++x) matchAndWrite(x, y, deadEndTop, wallBlock);
    for (int y = 82; y >= 3; --y)
        for (int x = 1; x <= 123; ++x) matchAndWrite(x, y, deadEndBottom, wallBlock);
}

void placeBackground() {
    // Each of the 25 pieces gets up to 60 random spots; a piece that fits none of them is dropped,
    // and its draws are still used up.
    for (int piece = 0; piece < 25; ++piece) {
        const BackgroundKind& kind = backgroundKinds[randomMod(BackgroundKindCount)];
        for (int tries = 0; tries < 60; ++tries) {
            const int x = randomMod(117) + 5;
            const int y = randomMod(79) + 5;
            if (matchAndWrite(x, y, kind.match, kind.write)) break;
        }
    }
}

void placeFromTable(const ActivesTable& table, int times) {
    for (int i = 0; i < times; ++i) {
        const WeightedActive& row = activeForDraw(table, randomMod(table.drawRange));
        // A row with extraDraw n stands only when this draw is 0. With n = 3, two draws in three
        // place nothing.
        if (row.extraDraw > 0 && randomMod(row.extraDraw) != 0) continue;
        const ActivePlacement& p = row.place;
        placeObject(p.code, p.centre, p.above, p.right, p.below, p.left);
    }
}

void furnishActives() {
    // The floor is counted once, before anything is placed. For example, 900 open cells give 36,
    // 36 and 25 draws.
    const int open = countCode(Open);
    placeFromTable(activesTable1, open / 25);
    placeFromTable(activesTable2, open / 25);
    placeFromTable(activesTable3, open / 36);
}

// Rock cells take the edge code of their rock neighbours. Every test reads
// the copy, so cells changed earlier in the pass do not sway later ones.
void edgeWalls() {
    // Bits are 1 for rock above, 2 for left, 4 for right and 8 for below; rock above and below
    // gives index 9. The border rows and columns are not touched.
    captureWholeLevel();
    for (int y = 1; y <= 88; ++y)
        for (int x = 1; x <= 126; ++x) {
            if (getPatternCell(x, y) != Rock) continue;
            int m = 0;
            if (getPatternCell(x, y - 1) == Rock) m += 1;
            if (getPatternCell(x - 1, y) == Rock) m += 2;
            if (getPatternCell(x + 1, y) == Rock) m += 4;
            if (getPatternCell(x, y + 1) == Rock) m += 8;
            setCell(x, y, wallEdgeTable[m]);
        }
    resetPattern();
}

// Rock with rock all around gets texture; beyond the grid counts as rock.
void textureWalls() {
    captureWholeLevel();
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) {
            bool inside = true;
            for (int b = -1; b <= 1 && inside; ++b)
                for (int a = -1; a <= 1 && inside; ++a)
                    inside = getPatternCell(x + a, y + b) == Rock;
            // The texture draw happens only for enclosed rock, so how many draws are used depends
            // on the maze.
            if (inside) setCell(x, y, wallTextureCodes[randomMod(3)]);
        }
    resetPattern();
}

void layBackdrop() {
    // The backdrop becomes the pattern and is tiled from (0, 0) over every open cell.
    patternSize = {BackdropCols, BackdropRows};
    for (int i = 0; i < BackdropRows; ++i)
        for (int j = 0; j < BackdropCols; ++j)
            setPatternCell(j, i, backdropPattern[i * BackdropCols + j]);
    pasteOverCode(Open);
    resetPattern();
}

// One required object, retried in batches of 30 until it stands or the bound
// is reached.
bool placeRequired(CellCode code) {
    for (int batch = 0; batch < RequiredObjectBatches; ++batch)
        if (placeObject(code, Open, Open, Open, Rock, Open)) return true;
    return false;
}

} // namespace

int newDirection(int d) {
    int e;
    do e = randomScaled(4);
    while (e == d);
    return e;
}

void carveRect(int x1, int y1, int x2, int y2, CellCode code) {
    // Sorting the corners lets a move in any direction cut the same rectangle.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Horizontal cuts (0x1180, 0x11C0) stay as they are.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const CellCode c = getCell(x, y);
            if (c == Rock || c == CarvedUp || c == CarvedDown) setCell(x, y, code);
        }
}

int matchAndWrite(int x, int y, const std::uint16_t* match, const std::uint16_t* write) {
    const int width = match[0];
    const int height = match[1];
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            if (getCell(x + j, y + i) != match[2 + i * width + j]) return 0;
    const int writeWidth = write[0];
    const int writeHeight = write[1];
    for (int i = 0; i < writeHeight; ++i)
        for (int j = 0; j < writeWidth; ++j) setCell(x + j, y + i, write[2 + i * writeWidth + j]);
    return 1;
}

int placeObject(CellCode code, CellCode centre, CellCode above, CellCode right, CellCode below,
                CellCode left) {
    for (int tries = 0; tries < 30; ++tries) {
        const int x = randomMod(118) + 5;
        const int y = randomMod(80) + 5;
        lastPlaced = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        if (getCell(x, y) == centre && (below == AnyCode || getCell(x, y + 1) == below) &&
            getCell(x, y - 1) == above && getCell(x + 1, y) == right && getCell(x - 1, y) == left) {
            setCell(x, y, code);
            return 1;
        }
    }
    return 0;
}

int placeRequiredObjects() {
    int result = 0;
    // placeRequired demanded open floor to the right, so the companion lands on floor.
    if (placeRequired(StartObject))
        setCell(lastPlaced.x + 1, lastPlaced.y, StartCompanion);
    else
        result = 1;
    if (!placeRequired(SecondObject)) result = 1;
    return result;
}

int generateMaze(int placeActives) {
    uiHooks.showMessage("Maze Solids...");
    fillGrid(Rock);
    carveWalk();
    // 0x1180 is Open already, so only the other two cut codes change. The dead-end pass then sees
    // a single floor code.
    replaceCode(0x11A0, Open);
    replaceCode(0x11C0, Open);
    replaceCode(0x11E0, Open);
    fillDeadEnds();
    uiHooks.clearMessage();
    // A failure is only reported; the rest of the maze is still built.
    const int result = placeRequiredObjects();

    uiHooks.showMessage("Maze Background...");
    placeBackground();
    uiHooks.clearMessage();

    uiHooks.showMessage("Maze Actives...");
    if (placeActives != 0) furnishActives();
    uiHooks.clearMessage();

    // Edge and texture passes read a copy of the level kept in the pattern
    // buffer, as a capture of the whole level would leave it.
    uiHooks.showMessage("Beautifying...");
    edgeWalls();
    textureWalls();
    layBackdrop();
    uiHooks.clearMessage();
    return result;
}
