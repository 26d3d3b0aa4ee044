#include "editor/startup.h"

#include <cstdio>
#include <cstring>

#include "editor/edit_history.h"
#include "editor/main_loop.h"
#include "editor/map_view.h"
#include "editor/patterns.h"
#include "editor/recovery.h"
#include "editor/ui_hooks_install.h"
#include "editor/viewport.h"
#include "editor/window_title.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/environment.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/termination.h"
#include "platform/text_screen.h"

std::int16_t graphicsStatus = -1;
std::int16_t editorStarted = 0;

namespace {

constexpr const char* TileFileName = "orvandel.dat";
constexpr const char* StartLevelPattern = "KORMATH1.KZ?";
constexpr const char* UnnamedLevel = "UNNAMED";

std::string dataDirOverride;

// The tile pictures travel with the program, so an installed editor starts in
// any level directory; a file in the current directory still comes first.
std::FILE* openTileFile() {
    if (std::FILE* file = dosOpenRegular(TileFileName)) return file;
    std::string dir = dataDirectory();
    if (dir.empty()) return nullptr;
    return dosOpenRegular((dir + TileFileName).c_str());
}

// Every state the editor starts from, so a second run in one process (tests)
// begins as the first did.
void resetEditorState() {
    graphicsStatus = -1;
    editorStarted = 0;
    currentScreen = 0;
    patternSize = {1, 1};
    resetViewport();
    resetSavedScroll();
    forgetStatusFields();
    resetSettings();
    resetEditHistory();
    resetRecovery();
    forgetWindowTitle();
}

// The file name slot holds at most 12 characters; a longer match (possible on
// a modern file system) is cut rather than overrun.
void setLevelName(int slot, const std::string& name) {
    std::snprintf(levelName[slot], LevelNameBytes, "%s", name.c_str());
}

} // namespace

std::string dataDirectory() {
    if (!dataDirOverride.empty()) return dataDirOverride;
    return installedDataDirectory();
}

void setDataDirectory(const std::string& dir) {
    dataDirOverride = dir;
    if (!dataDirOverride.empty() && dataDirOverride.back() != '/') dataDirOverride += '/';
}

int initEditor() {
    resetEditorState();
    installUiHooks();
    clearTextScreen();

    if (mouseReset() == 0) {
        printTextLine("No mouse.");
        return 1;
    }

    // The installed program can be made to run short of memory, to try the
    // failure path by hand; tests set the limit directly.
    long blocks = 0;
    if (environmentNumber("ORVANDEL_MEMORY_BLOCKS", blocks))
        allocationBlocksAllowed = static_cast<int>(blocks);
    if (allocateGrids() != 0) {
        printTextLine("Insufficient memory.");
        return 1;
    }

    loadSettings();

    std::FILE* file = openTileFile();
    if (!file) {
        printTextLine("Cannot open ORVANDEL.DAT");
        return 1;
    }
    std::size_t items = std::fread(tileImageBuffer, TileImageBytes, 1, file);
    std::fclose(file);
    if (items != 1) {
        printTextLine("Error reading ORVANDEL.DAT");
        return 1;
    }
    prepareTileImages();

    initgraph();
    graphicsStatus = static_cast<std::int16_t>(graphresult());
    if (graphicsStatus != 0) {
        printTextLine("Graphics error.");
        return 1;
    }

    mouseReset();
    mouseShow();
    seedRandom(startupSeed(secondsNow()));
    editorStarted = 1;
    return 0;
}

void loadStartLevels() {
    activeGrid = workLevel;
    fillGrid(0);

    std::string found;
    if (dosFindFirst(std::string(settings.VornPath) + StartLevelPattern, found) != 0) {
        setLevelName(0, UnnamedLevel);
    } else {
        // Level names are kept in upper case, as typed ones are, whatever
        // case the file has on disk.
        for (char& c : found)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        setLevelName(0, found);
        loadLevel(levelName[0], true);
    }

    activeGrid = libraryLevel;
    setLevelName(1, LibraryFileName);
    loadLevel(levelName[1], true);

    activeGrid = workLevel;
    viewport.scrollRow = 0;
    viewport.scrollCol = 0;
    redrawView(1);
    startRecovery();
    mainLoop();
    // Every way out of the loop keeps the unsaved changes, a drag under way
    // included.
    endEdit();
    finishRecovery();
}

void shutDownEditor() {
    freeGrids();
    if (graphicsStatus == 0) closegraph();
    graphicsStatus = -1;
    if (editorStarted == 1) {
        clearTextScreen();
        printTextLine("Thank you for using Orvandel 2.0!");
        printTextLine("");
    }
}

namespace {

// SIGTERM, SIGHUP and SIGINT end the editor as Alt+X does, at once, from
// wherever it was waiting: a menu, a message, start-up. What is unsaved is
// kept in the recovery copies first.
[[noreturn]] void endOnSignal() {
    if (editorStarted == 1) {
        endEdit();
        finishRecovery();
    }
    shutDownEditor();
    std::fflush(nullptr);
    std::exit(0);
}

} // namespace

int runEditor() {
    catchTerminationSignals(endOnSignal);
    if (initEditor() == 0) loadStartLevels();
    shutDownEditor();
    return 0;
}
