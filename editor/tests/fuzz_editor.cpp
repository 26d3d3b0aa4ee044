// The whole editor on the headless backend, driven by a script of keys,
// pointer moves, presses, Shift and the close button that the fuzzer writes
// (fuzz_script.h). Each script starts the editor afresh in a scratch
// directory with the demo levels, runs it, and then has it quit: buttons
// up, Esc and Alt+X until it does; an editor that cannot be quit that way is
// a finding. Afterwards the state must hold
// together: the active grid, the pattern, the view, the names, the pointer,
// and the map on the screen must be what a fresh drawing of the grid gives.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/map_view.h"
#include "editor/patterns.h"
#include "editor/startup.h"
#include "editor/tests/fuzz_script.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/support/fuzz_scratch.h"
#include "tools/demo/demo_levels.h"

namespace fs = std::filesystem;
using namespace fuzz_script;

namespace {

std::string scratch;
std::vector<std::uint8_t> tileFile, sampleLevel, libraryLevelBytes;

// Tile pictures of our own: each record 16 x 16, planes filled from its
// number so that neighbouring pictures differ.
std::vector<std::uint8_t> makeTileFile() {
    std::vector<std::uint8_t> file(TileImageBytes, 0);
    for (int tile = 0; tile < 475; ++tile) {
        std::uint8_t* record = file.data() + tile * 134;
        record[0] = record[2] = 15;
        for (int i = 4; i < 132; ++i) record[i] = static_cast<std::uint8_t>(tile * 31 + i * 7);
    }
    return file;
}

std::vector<std::uint8_t> levelBytes(void (*build)(LevelGrid&)) {
    static LevelGrid grid;
    build(grid);
    std::vector<std::uint8_t> bytes(LevelFileBytes);
    gridToBytes(grid, bytes.data());
    return bytes;
}

void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The script being played, fed to the backend one step whenever the editor
// has taken everything given before. While the editor waits for one kind of
// input with the other kind queued (a key typed while it waits for the
// button to come up), the next step is fed after a while all the same, as a
// user would go on.
const std::uint8_t* scriptData;
std::size_t scriptSize, scriptAt;
int endingSteps;
std::uint64_t lastTakenPump;
constexpr std::uint64_t StallPumps = 20;
constexpr int MaxEndingSteps = 300;

void feedNextStep() {
    const std::uint64_t pump = headlessPumpCount();
    if (keysBuffered() == 0 && headlessMouseQueueLength() == 0)
        lastTakenPump = pump;
    else if (pump - lastTakenPump < StallPumps)
        return;
    lastTakenPump = pump;
    Step step;
    if (nextStep(scriptData, scriptSize, scriptAt, step)) {
        switch (step.kind) {
        case StepKind::Key:
            headlessPushKey(step.key);
            break;
        case StepKind::Mouse:
            headlessQueueMouse(step.x, step.y, step.buttons);
            break;
        case StepKind::Shift:
            headlessSetShift(step.shiftDown);
            break;
        case StepKind::Close:
            headlessRequestClose();
            break;
        }
        return;
    }
    // The script is over: let go of everything, dismiss whatever is open and
    // quit. An editor that has not quit after many rounds of that cannot be
    // left, which is a finding.
    if (++endingSteps > MaxEndingSteps) {
        std::fprintf(stderr, "fuzz_editor: Esc and Alt+X do not end the editor\n");
        std::abort();
    }
    switch (endingSteps % 3) {
    case 1:
        headlessSetShift(false);
        headlessQueueMouse(320, 300, 0);
        break;
    case 2:
        headlessPushKey(27);
        break;
    case 0:
        headlessPushKey(-45);
        break;
    }
}

void prepareDirectory(const Start& start) {
    for (const auto& entry : fs::directory_iterator(scratch))
        if (entry.path().filename().string().rfind("crash-", 0) != 0) fs::remove_all(entry.path());
    writeBytes("orvandel.dat", tileFile);
    writeBytes("KORMATH1.KZ1", sampleLevel);
    writeBytes("LIBRARY.OV", libraryLevelBytes);
    std::string config;
    if (!start.autoFilename) config += "AutoFilename=No\n";
    if (start.linkCursors) config += "LinkCursors=Yes\n";
    if (start.swapButtons) config += "SwapMouseButtons=Yes\n";
    if (start.editGrid) config += "EditGrid=Yes\n";
    if (start.showCode) config += "DisplayOBID=Yes\n";
    if (start.silent) config += "Silent=Yes\n";
    config += "PrinterStart=\x1b@\n";
    writeBytes("orvandel.cfg", std::vector<std::uint8_t>(config.begin(), config.end()));
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_editor: %s\n", what);
    std::abort();
}

void checkState() {
    check(currentScreen == 0 || currentScreen == 1, "currentScreen out of range");
    check(activeGrid == (currentScreen ? libraryLevel : workLevel), "activeGrid and screen differ");
    check(patternSize.width >= 1 && patternSize.width <= LevelCols && patternSize.height >= 1 &&
              patternSize.height <= LevelRows,
          "pattern size out of range");
    const bool zoomed = viewport.zoomedOut != 0;
    check(viewport.zoomedOut == 0 || viewport.zoomedOut == 1, "zoom flag");
    check(viewport.cellSize == (zoomed ? ZoomedCellSize : NormalCellSize) &&
              viewport.visibleCols == (zoomed ? ZoomedVisibleCols : NormalVisibleCols) &&
              viewport.visibleRows == (zoomed ? ZoomedVisibleRows : NormalVisibleRows) &&
              viewport.mapBottom == (zoomed ? ZoomedMapBottom : NormalMapBottom),
          "view fields do not belong together");
    check(viewport.scrollCol >= 0 && viewport.scrollCol <= LevelCols - viewport.visibleCols &&
              viewport.scrollRow >= 0 && viewport.scrollRow <= LevelRows - viewport.visibleRows,
          "scroll position outside the level");
    for (const char* name : levelName)
        check(std::memchr(name, 0, LevelNameBytes) != nullptr, "level name not terminated");
    check(mousePointerVisible(), "a hide of the pointer without its show");
    for (const auto& entry : fs::recursive_directory_iterator(scratch))
        check(entry.path().filename().string().rfind(".orvandel-", 0) != 0,
              "a temporary file was left behind");

    // The map as the editor left it must be the map a fresh drawing gives.
    static std::uint8_t shown[ScreenHeight][ScreenWidth];
    std::memcpy(shown, framebuffer, sizeof shown);
    redrawView(RedrawMap);
    const std::size_t mapBytes = sizeof shown - sizeof shown[0] * MapTop;
    if (std::memcmp(shown[MapTop], framebuffer[MapTop], mapBytes) == 0) return;
    for (int y = MapTop; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (shown[y][x] != framebuffer[y][x]) {
                std::fprintf(stderr, "fuzz_editor: pixel (%d, %d) is %d, the grid gives %d\n", x, y,
                             shown[y][x], framebuffer[y][x]);
                check(false, "the map on the screen differs from the grid");
            }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = makeFuzzScratch("fuzz-editor");
    fs::current_path(scratch);
    // The closing words on every run would bury the fuzzer's own output.
    std::freopen("/dev/null", "w", stdout);
    tileFile = makeTileFile();
    sampleLevel = levelBytes(buildSampleLevel);
    libraryLevelBytes = levelBytes(buildLibraryLevel);
    setDataDirectory(scratch + "/no-installed-data");
    // Recovery copies go to the scratch directory too, emptied for each run.
    setenv("XDG_STATE_HOME", (scratch + "/state").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const Start start = startOf(data[0]);
    prepareDirectory(start);
    headlessReset();
    headlessSetPrinterReady(start.printerReady);
    headlessSetIdleLimit(2000);
    scriptData = data + 1;
    scriptSize = size - 1;
    scriptAt = 0;
    endingSteps = 0;
    lastTakenPump = 0;
    headlessSetPumpHook(feedNextStep);

    check(initEditor() == 0, "the editor did not start");
    loadStartLevels();
    checkState();
    shutDownEditor();
    headlessSetPumpHook(nullptr);
    return 0;
}
