// Start-up and shut-down: the failure lines, the tile file search, the first
// levels and the goodbye.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editor/startup.h"
#include "editor/tests/editor_fixture.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/random.h"

namespace {

using StartupTest = EditorBareTest;

// Captures standard output around initEditor and hands back the printed text, with the start-up
// status stored in result through the reference, so each test can check both.
std::string runStartup(int& result) {
    testing::internal::CaptureStdout();
    result = initEditor();
    return testing::internal::GetCapturedStdout();
}

// Same capture around shutDownEditor; the text is the goodbye after a good start and empty after a
// failed one.
std::string shutDown() {
    testing::internal::CaptureStdout();
    shutDownEditor();
    return testing::internal::GetCapturedStdout();
}

// Fills 23040 bytes, which is 11520 two-byte cells, each written low byte first: 0x1234 gives
// 0x34, 0x12 again and again, so any loaded cell, such as cells[5000], reads back code.
Bytes levelWith(CellCode code) {
    Bytes bytes(23040, 0);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        bytes[i] = code & 0xFF;
        bytes[i + 1] = code >> 8;
    }
    return bytes;
}

// Each case breaks one start-up step. The status must be 1, its line the only output, and the
// following shut-down must print nothing, drop the level blocks and leave the display closed.
TEST_F(StartupTest, EachFailurePrintsItsOneLineAndNothingMore) {
    struct Case {
        const char* line;
        void (*arrange)();
        bool blocksObtained;
        bool settingsRead; // the checks before the configuration stop earlier
    };
    const Case cases[] = {
        {"No mouse.", [] { headlessSetVideoAvailable(false); }, false, false},
        {"Insufficient memory.", [] { allocationBlocksAllowed = 3; }, true, false},
        {"Cannot open ORVANDEL.DAT", [] { std::remove("orvandel.dat"); }, true, true},
        {"Error reading ORVANDEL.DAT", [] { writeFile("orvandel.dat", makeTileFile(63649)); }, true,
         true},
        {"Graphics error.", [] { headlessSetDisplayOpenFails(true); }, true, true},
    };
    // Written once for all cases, so EditGrid reads 1 only in cases whose failure comes after the
    // configuration is read; the first two stop earlier and leave it 0.
    writeText("orvandel.cfg", "EditGrid=Yes\n");
    for (const Case& c : cases) {
        headlessReset();
        // Lifts the limit of 3 that the memory case sets, before the next case arranges its own
        // failure.
        allocationBlocksAllowed = -1;
        // Rewritten each time because two cases delete the tile file or replace it with one of
        // 63649 bytes, shorter than the 63650 that succeeds below.
        writeFile("orvandel.dat", makeTileFile());
        c.arrange();
        int result = 0;
        std::string output = runStartup(result);
        EXPECT_EQ(result, 1) << c.line;
        EXPECT_EQ(output, std::string(c.line) + "\n");
        EXPECT_EQ(workLevel != nullptr, c.blocksObtained) << c.line;
        EXPECT_EQ(settings.EditGrid, c.settingsRead ? 1 : 0) << c.line;
        EXPECT_EQ(editorStarted, 0);
        EXPECT_EQ(shutDown(), "") << c.line;
        EXPECT_EQ(workLevel, nullptr);
        EXPECT_FALSE(headlessDisplayOpen());
    }
}

// The current directory is tried first, under either letter case, then the data directory. Each
// case deletes all three candidates first, so only its own file can be found.
TEST_F(StartupTest, TileFileIsFoundInAnyCaseHereOrElseInTheDataDirectory) {
    struct Case {
        const char* here;      // name in the current directory, or null
        const char* installed; // name in the data directory, or null
        std::size_t bytes;
    };
    const Case cases[] = {
        {"ORVANDEL.DAT", nullptr, 63650},
        {"orvandel.dat", nullptr, 70000}, // longer files are fine
        {nullptr, "orvandel.dat", 63650},
    };
    std::filesystem::create_directory("share");
    setDataDirectory(dir_.path() + "/share");
    for (const Case& c : cases) {
        std::remove("orvandel.dat");
        std::remove("ORVANDEL.DAT");
        std::remove("share/orvandel.dat");
        if (c.here) writeFile(c.here, makeTileFile(c.bytes));
        if (c.installed) writeFile(std::string("share/") + c.installed, makeTileFile(c.bytes));
        int result = 1;
        std::string output = runStartup(result);
        EXPECT_EQ(result, 0) << output;
        EXPECT_EQ(output, "");
        // Only the first TileImageBytes are compared, which is why the 70000-byte file still
        // matches.
        EXPECT_EQ(std::memcmp(tileImageBuffer, makeTileFile().data(), TileImageBytes), 0);
        shutDown();
    }
}

TEST_F(StartupTest, DataDirectoryLiesBesideTheProgram) {
    // With the directory cleared, dataDirectory works out a place relative to the program; only
    // the /../share/orvandel/ part is checked.
    setDataDirectory("");
    std::string dir = dataDirectory();
    EXPECT_NE(dir.find("/../share/orvandel/"), std::string::npos) << dir;
}

TEST_F(StartupTest, StartPutsTheScreenInItsFirstState) {
    headlessSetDateTime({2026, 1, 1, 12, 0, 0}, 0x12345678);
    int result = 1;
    runStartup(result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(graphicsStatus, 0);
    EXPECT_EQ(editorStarted, 1);
    EXPECT_TRUE(headlessDisplayOpen());
    EXPECT_EQ(activeGrid, workLevel);
    EXPECT_EQ(viewport.cellSize, 16);
    // The generator is seeded with the low 16 bits of the seconds.
    int drawn = nextRandom();
    // The clock here gives 0x12345678, whose low 16 bits are 0x5678; reseeding with that must
    // repeat the first value drawn after start-up.
    seedRandom(0x5678);
    EXPECT_EQ(drawn, nextRandom());
    EXPECT_EQ(shutDown(), "Thank you for using Orvandel 2.0!\n\n");
    EXPECT_FALSE(headlessDisplayOpen());
}

TEST_F(StartupTest, SeedComesFromTheEnvironmentWhenSet) {
    // Unset straight after start-up so later tests seed from the clock again.
    setenv("ORVANDEL_SEED", "4242", 1);
    int result = 1;
    runStartup(result);
    unsetenv("ORVANDEL_SEED");
    ASSERT_EQ(result, 0);
    int drawn = nextRandom();
    seedRandom(4242);
    EXPECT_EQ(drawn, nextRandom());
}

TEST_F(StartupTest, StartLevelsAreFoundLoadedAndNamed) {
    struct Case {
        const char* what;
        const char* config;
        const char* gameFile;  // created under game/, or null
        const char* levelFile; // created under levels/, or null
        const char* library;   // created here, or null
        const char* name;
        CellCode work, lib;
    };
    // The name comes from a file found under VornPath in any letter case (kormath1.kz3 shows as
    // KORMATH1.KZ3), and the cells from that name under LevelPath. With no level file there the
    // name stays and the cells are 0; without LevelPath the name is UNNAMED. The 0x0777 in game/
    // never shows up, so the game file's cells are not loaded. The library is read from here in
    // either letter case but always named LIBRARY.OV.
    const Case cases[] = {
        {"found and loaded from the level directory", "VornPath=game\nLevelPath=levels\n",
         "kormath1.kz3", "KORMATH1.KZ3", "LIBRARY.OV", "KORMATH1.KZ3", 0x1234, 0x0042},
        {"found but missing in the level directory", "VornPath=game\nLevelPath=levels\n",
         "KORMATH1.KZ5", nullptr, nullptr, "KORMATH1.KZ5", 0, 0},
        {"nothing found", "VornPath=game\n", "KORMATH2.KZ1", nullptr, "library.ov", "UNNAMED", 0,
         0x0042},
    };
    for (const Case& c : cases) {
        // Clears the previous case's files so none of them can be found in this one.
        std::filesystem::remove_all("game");
        std::filesystem::remove_all("levels");
        std::remove("LIBRARY.OV");
        std::remove("library.ov");
        std::filesystem::create_directory("game");
        std::filesystem::create_directory("levels");
        writeText("orvandel.cfg", c.config);
        if (c.gameFile) writeFile(std::string("game/") + c.gameFile, levelWith(0x0777));
        if (c.levelFile) writeFile(std::string("levels/") + c.levelFile, levelWith(c.work));
        if (c.library) writeFile(c.library, levelWith(c.lib));
        headlessReset();
        int result = 1;
        runStartup(result);
        ASSERT_EQ(result, 0) << c.what;
        // Queued before loadStartLevels so its loop ends right after loading.
        headlessPushKey(-45); // Alt+X ends the loop at once
        loadStartLevels();
        EXPECT_STREQ(levelName[0], c.name) << c.what;
        EXPECT_STREQ(levelName[1], "LIBRARY.OV") << c.what;
        EXPECT_EQ(workLevel->cells[5000], c.work) << c.what;
        EXPECT_EQ(libraryLevel->cells[5000], c.lib) << c.what;
        EXPECT_EQ(activeGrid, workLevel);
        EXPECT_EQ(currentScreen, 0);
        // Nothing was said or beeped for a missing file.
        EXPECT_TRUE(headlessTones().empty()) << c.what;
        EXPECT_TRUE(boxShowsText(216, 3, 313, 11, 217, 4, c.name, 15, 0)) << c.what;
        EXPECT_EQ(shutDown(), "Thank you for using Orvandel 2.0!\n\n");
    }
}

// A FIFO that nobody writes, or an endless device, in the place of a file
// the editor reads must not hang it: each counts as a file that cannot be
// opened. Every case runs in a child process that a hang would take past
// its deadline.
TEST_F(StartupTest, FifosAndDevicesAreNoFiles) {
    // A FIFO with no writer would block an open or read forever; each case renames it into the
    // place of one file, and it is made again after the case.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::filesystem::create_directory("game");
    std::filesystem::create_directory("levels");
    writeFile("game/KORMATH1.KZ1", levelWith(0x0777));
    struct Case {
        const char* what;
        void (*arrange)();
        // Returns a code rather than asserting because it runs in the child, whose exit status
        // runInChild reports.
        int (*check)(); // 0 when the editor did the right thing
    };
    const Case cases[] = {
        {"the configuration", [] { std::filesystem::rename("pipe", "orvandel.cfg"); },
         [] {
             int result = 1;
             std::string output = runStartup(result);
             // A pipe for a configuration is passed over silently, and AutoFilename keeps the 1 it
             // has when nothing is read.
             return result == 0 && output.empty() && settings.AutoFilename == 1 ? 0 : 2;
         }},
        {"the tile file", [] { std::filesystem::rename("pipe", "orvandel.dat"); },
         [] {
             int result = 0;
             return runStartup(result) == "Cannot open ORVANDEL.DAT\n" && result == 1 ? 0 : 2;
         }},
        {"the tile file as an endless device",
         [] {
             std::remove("orvandel.dat");
             // /dev/zero never ends, so reading it as tiles would not stop; it must be refused
             // with the same line as a missing file.
             std::filesystem::create_symlink("/dev/zero", "orvandel.dat");
         },
         [] {
             int result = 0;
             return runStartup(result) == "Cannot open ORVANDEL.DAT\n" && result == 1 ? 0 : 2;
         }},
        {"the first level",
         [] {
             writeText("orvandel.cfg", "VornPath=game\nLevelPath=levels\n");
             std::filesystem::rename("pipe", "levels/KORMATH1.KZ1");
         },
         [] {
             int result = 1;
             runStartup(result);
             headlessPushKey(-45);
             loadStartLevels();
             // A pipe in place of the level leaves cells at 0, as a missing level does.
             return result == 0 && workLevel->cells[5000] == 0 ? 0 : 2;
         }},
        {"a level opened from the File menu", [] { std::filesystem::rename("pipe", "PIPE"); },
         [] {
             int result = 1;
             runStartup(result);
             // Cleared before the keys f, o, the name pipe, Enter (13) and Alt+X (-45); the file
             // is called PIPE, so the name is matched regardless of letter case, and the refusal
             // must beep and leave the level empty.
             settings.AutoFilename = 0;
             for (int key : {int('f'), int('o'), int('p'), int('i'), int('p'), int('e'), 13, -45})
                 headlessPushKey(key);
             loadStartLevels();
             bool beeped = !headlessTones().empty();
             return result == 0 && beeped && workLevel->cells[0] == 0 ? 0 : 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headlessReset();
        writeFile("orvandel.dat", makeTileFile());
        // Removed before arrange so only the case's own configuration, if any, exists.
        std::remove("orvandel.cfg");
        c.arrange();
        EXPECT_EQ(runInChild(c.check, 10), 0);
        std::remove("orvandel.cfg");
        std::remove("orvandel.dat");
        std::remove("levels/KORMATH1.KZ1");
        std::remove("PIPE");
        std::remove("pipe");
        // Made again because the case renamed the previous FIFO away.
        ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    }
}

// runEditor returns 0 both after a start-up failure, which prints only its line, and after a
// normal quit, which prints the goodbye.
TEST_F(StartupTest, WholeProgramEndsWithZeroAfterFailureAndAfterQuit) {
    headlessSetVideoAvailable(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runEditor(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No mouse.\n");

    headlessReset();
    headlessPushKey(-45);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runEditor(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thank you for using Orvandel 2.0!\n\n");
}

} // namespace
