#include "ops/object_ops.h"

#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "ops/grid_search.h"
#include "ops/object_classes.h"
#include "platform/random.h"

std::int16_t affectChoice = 1;

namespace {

constexpr int MenuX = 155;
constexpr int MenuY = 16;

constexpr const char* classEntries[] = {"~T~echbots", "~B~onuses", "~F~ood", "~E~verything"};
constexpr const char* shareEntries[] = {"1~0~0%", "~9~0%", "~8~0%", "~7~0%", "~6~0%",
                                        "~5~0%",  "~4~0%", "~3~0%", "~2~0%", "~1~0%"};

int askMenu(const char* title, const char* const* entries, int count) {
    uiHooks.showMessage(title);
    const int result = uiHooks.popupMenu(MenuX, MenuY, entries, count);
    uiHooks.clearMessage();
    return result;
}

// The common opening: the class, then the share. Returns false when either
// menu was dismissed, and the level is then left alone.
bool askClassAndShare(ObjectClass& objectClass) {
    const int classChoice = chooseObjectClass();
    if (classChoice < 1 || classChoice > 4) return false;
    const int share = chooseAffectShare();
    affectChoice = static_cast<std::int16_t>(share);
    if (share == 0) return false;
    objectClass = objectClasses[classChoice];
    return true;
}

CellCode randomMember(const ObjectClass& objectClass) {
    return objectClassCodes[objectClass.first + randomScaled(objectClass.count)];
}

// Row by row, left to right: every member that the affect draw picks takes the
// code newCode(x, y) gives, drawn after the affect draw.
template <typename NewCode>
void replaceAffectedMembers(const ObjectClass& objectClass, NewCode newCode) {
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x)
            if (isClassMember(objectClass, getCell(x, y)) && isAffected(affectChoice))
                setCell(x, y, newCode(x, y));
}

} // namespace

int chooseObjectClass() {
    return askMenu("Which Object Class?", classEntries, 4);
}

int chooseAffectShare() {
    return askMenu("How Many To Affect?", shareEntries, 10);
}

bool isAffected(int choice) {
    return randomScaled(10) + 1 >= choice;
}

void changeObjects() {
    ObjectClass objectClass;
    if (!askClassAndShare(objectClass)) return;
    uiHooks.showMessage("Changing Level...");
    replaceAffectedMembers(objectClass, [&](int, int) { return randomMember(objectClass); });
    uiHooks.clearMessage();
}

void scrambleObjects() {
    ObjectClass objectClass;
    if (!askClassAndShare(objectClass)) return;
    // Objects are read from a copy of the level as it was, so one that has
    // just moved further along the scan is not moved again; targets are
    // tested in the level itself, so two objects never share a cell.
    captureWholeLevel();
    uiHooks.showMessage("Scrambling Level...");
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 1; x < LevelCols - 1; ++x) {
            const CellCode v = getPatternCell(x, y);
            if (!isClassMember(objectClass, v) || !isAffected(affectChoice)) continue;
            const CellCode bg = backgroundLeftOf(x, y);
            for (int tries = 0; tries < 100; ++tries) {
                const int nx = x + randomScaled(21) - 10;
                const int ny = y + randomScaled(21) - 10;
                if (nx < 1 || ny < 0 || nx > LevelCols - 2 || ny > LevelRows - 1) continue;
                const CellCode t = getCell(nx, ny);
                // The target's left neighbour must hold the same background,
                // so that the object's background stays what its cell held.
                if (!isBackgroundCode(t) || getCell(nx - 1, ny) != t) continue;
                setCell(x, y, bg);
                setCell(nx, ny, v);
                break;
            }
        }
    resetPattern();
    uiHooks.clearMessage();
}

void thinObjects() {
    ObjectClass objectClass;
    if (!askClassAndShare(objectClass)) return;
    uiHooks.showMessage("Thinning Level...");
    replaceAffectedMembers(objectClass, backgroundLeftOf);
    uiHooks.clearMessage();
}

void thickenObjects() {
    ObjectClass objectClass;
    if (!askClassAndShare(objectClass)) return;
    uiHooks.showMessage("Thickening Level...");
    // Right to left, so a new object lands in a column already passed and
    // does not spawn another.
    for (int y = 0; y < LevelRows; ++y)
        for (int x = LevelCols - 2; x >= 1; --x)
            if (isClassMember(objectClass, getCell(x, y)) && isAffected(affectChoice) &&
                isBackgroundCode(getCell(x + 1, y)))
                setCell(x + 1, y, randomMember(objectClass));
    uiHooks.clearMessage();
}
