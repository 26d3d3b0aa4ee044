/*
 * Exercises loading, saving and path building of level files against real files, with the
 * user-interface hooks swapped for recorders so each test can check the exact order of messages,
 * beeps and waits. The save tests check that a failed save leaves an existing file unchanged and
 * that a successful one keeps its permissions.
 */
#include "level/level_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "tests/support/test_files.h"

namespace {

// Filled by the record functions in call order; cleared in SetUp and again before each step a test
// checks.
std::vector<std::string> events;

void recordMessage(const char* text) { events.push_back(std::string("show ") + text); }
void recordClear() { events.push_back("clear"); }
void recordBeep() { events.push_back("beep"); }
void recordWait() { events.push_back("wait"); }

class LevelFiles : public ::testing::Test {
protected:
    // Settings are reset before the grids are allocated, so LevelPath starts empty and file names
    // resolve as given unless a test sets it.
    void SetUp() override {
        resetSettings();
        ASSERT_EQ(allocateGrids(), 0);
        events.clear();
        uiHooks.showMessage = recordMessage;
        uiHooks.clearMessage = recordClear;
        uiHooks.errorBeep = recordBeep;
        uiHooks.waitKeyOrClick = recordWait;
    }
    // Restores the real hooks and frees the grids before the next test allocates them again.
    void TearDown() override {
        resetUiHooks();
        freeGrids();
        resetSettings();
    }
    ScratchDir dir;
};

// A whole file's worth of bytes with every cell set to fill, low byte first.
Bytes levelBytes(CellCode fill) {
    Bytes bytes(LevelFileBytes);
    for (int i = 0; i < LevelFileBytes; i += 2) {
        bytes[i] = fill & 0xFF;
        bytes[i + 1] = fill >> 8;
    }
    return bytes;
}

} // namespace

TEST_F(LevelFiles, PathUsesLevelPathExceptForTheLibrary) {
    std::strcpy(settings.LevelPath, "LEVELS\\");
    EXPECT_EQ(levelFilePath("KORMATH1.KZ1"), "LEVELS\\KORMATH1.KZ1");
    EXPECT_EQ(levelFilePath("LIBRARY.OV"), "LIBRARY.OV");
    EXPECT_EQ(levelFilePath("UNNAMED"), "LEVELS\\UNNAMED");
}

TEST_F(LevelFiles, SaveThenLoadThroughLevelPathIgnoringCase) {
    std::filesystem::create_directory("levels");
    std::strcpy(settings.LevelPath, "LEVELS\\");
    setCell(3, 4, 0x2A80);
    setCell(127, 89, 0x3005);
    ASSERT_EQ(saveLevel("KORMATH1.KZ1"), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"show Saving...", "clear"}));
    EXPECT_EQ(listDir("levels"), std::vector<std::string>{"KORMATH1.KZ1"});
    Bytes saved = readFile("levels/KORMATH1.KZ1");
    ASSERT_EQ(saved.size(), static_cast<size_t>(LevelFileBytes));
    // Cell (3, 4) is cell 515, whose high byte sits at offset 1031: 0x2A from 0x2A80.
    EXPECT_EQ(saved[(4 * 128 + 3) * 2 + 1], 0x2A);

    // Filling with 7 first means the checks below pass only if loading overwrote the cells.
    fillGrid(7);
    events.clear();
    ASSERT_EQ(loadLevel("kormath1.kz1", false), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"show Loading...", "clear"}));
    EXPECT_EQ(getCell(3, 4), 0x2A80);
    EXPECT_EQ(getCell(127, 89), 0x3005);
}

TEST_F(LevelFiles, ShortFileFillsTheTopAndKeepsTheRest) {
    fillGrid(0x1111);
    writeFile("SHORT", Bytes{0x80, 0x2A, 0x05});
    // Passing true keeps a successful load quiet: no message and no clear are recorded.
    ASSERT_EQ(loadLevel("SHORT", true), 0);
    EXPECT_EQ(getCell(0, 0), 0x2A80);
    // The third byte, 0x05, replaces only the low half of cell 1, whose high half stays 0x11.
    EXPECT_EQ(getCell(1, 0), 0x1105);
    EXPECT_EQ(getCell(2, 0), 0x1111);
    EXPECT_TRUE(events.empty());
}

TEST_F(LevelFiles, LongFileReadsOnlyAGrid) {
    Bytes bytes = levelBytes(0x0020);
    // One byte past a full grid, which the load must not take.
    bytes.push_back(0xFF);
    writeFile("LONG", bytes);
    ASSERT_EQ(loadLevel("LONG", true), 0);
    EXPECT_EQ(getCell(127, 89), 0x0020);
}

TEST_F(LevelFiles, MissingFileClearsTheGrid) {
    fillGrid(0x1111);
    EXPECT_EQ(loadLevel("NOPE", true), 1);
    EXPECT_EQ(getCell(5, 5), 0);
    EXPECT_EQ(events, std::vector<std::string>{"clear"});  // quiet: no beep, no message

    fillGrid(0x1111);
    events.clear();
    std::filesystem::create_directory("ADIR");
    // A directory cannot be read as a level; without the quiet flag the failure beeps after the
    // loading message.
    EXPECT_EQ(loadLevel("ADIR", false), 1);
    EXPECT_EQ(getCell(5, 5), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"show Loading...", "beep", "clear"}));
}

TEST_F(LevelFiles, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    const std::vector<std::string> errorEvents = {"show Saving...", "beep", "clear",
                                                  "show ERROR SAVING LEVEL!", "wait", "clear"};
    // No such directory.
    std::strcpy(settings.LevelPath, "MISSING\\");
    EXPECT_EQ(saveLevel("A.KZ"), 1);
    EXPECT_EQ(events, errorEvents);

    // The target is a directory.
    settings.LevelPath[0] = 0;
    std::filesystem::create_directory("B.KZ");
    events.clear();
    EXPECT_EQ(saveLevel("B.KZ"), 1);
    EXPECT_EQ(events, errorEvents);

    // The disk fills up halfway: a file size limit makes the write fail.
    Bytes old = levelBytes(0x2A80);
    writeFile("C.KZ", old);
    fillGrid(0x0040);
    events.clear();
    int result;
    {
        // The limit is lifted when diskFull leaves this block, before the old file is read back.
        FileSizeLimit diskFull(1000);
        result = saveLevel("C.KZ");
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(events, errorEvents);
    EXPECT_EQ(readFile("C.KZ"), old);
    // Only the earlier directory and the untouched file remain, so the failed write left nothing
    // behind.
    EXPECT_EQ(listDir("."), (std::vector<std::string>{"B.KZ", "C.KZ"}));
}

TEST_F(LevelFiles, ReadOnlyLevelIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write anything";
    Bytes old = levelBytes(0x2A80);
    writeFile("E.KZ", old);
    std::filesystem::permissions("E.KZ", std::filesystem::perms(0444));
    fillGrid(0x0040);
    EXPECT_EQ(saveLevel("E.KZ"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"show Saving...", "beep", "clear",
                                                "show ERROR SAVING LEVEL!", "wait", "clear"}));
    EXPECT_EQ(readFile("E.KZ"), old);
    EXPECT_EQ(listDir("."), std::vector<std::string>{"E.KZ"});
}

TEST_F(LevelFiles, SaveReplacesAnExistingFileKeepingItsRights) {
    writeFile("D.KZ", Bytes(10, 1));
    std::filesystem::permissions("D.KZ", std::filesystem::perms(0640));
    fillGrid(0x2A80);
    ASSERT_EQ(saveLevel("D.KZ"), 0);
    EXPECT_EQ(readFile("D.KZ"), levelBytes(0x2A80));
    // The replaced file keeps its 0640 permissions rather than those of a new file.
    EXPECT_EQ(std::filesystem::status("D.KZ").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(listDir("."), std::vector<std::string>{"D.KZ"});
}
