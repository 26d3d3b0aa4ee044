// Recovery copies of unsaved levels: when they are written, what they hold,
// what they are called, when they go, and an unwritable directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/recovery.h"
#include "editor/startup.h"
#include "editor/tests/edit_script.h"
#include "editor/tests/editor_fixture.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "ops/mirror_level.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

// The name a copy made in this run gets: the headless clock says
// 2026-01-01 12:00:00.
const std::string Stamp = ".20260101-120000";

// Sets an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) saved_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

class RecoveryTest : public ScriptedEditorTest {
  protected:
    void SetUp() override {
        ScriptedEditorTest::SetUp();
        dir = recoveryDirectory();
    }
    std::vector<std::string> copies() {
        return fileExists(dir) ? listDir(dir) : std::vector<std::string>{};
    }
    Bytes copy(const std::string& name) { return readFile(dir + name); }

    std::string dir;
};

TEST(RecoveryPlace, FollowsTheXdgRules) {
    struct Case {
        const char* stateHome;
        const char* home;
        const char* dir;
    };
    const Case cases[] = {
        {"/data/state", "/home/u", "/data/state/orvandel/recovery/"},
        {"/data/state/", "/home/u", "/data/state/orvandel/recovery/"},
        {nullptr, "/home/u", "/home/u/.local/state/orvandel/recovery/"},
        {"", "/home/u/", "/home/u/.local/state/orvandel/recovery/"},
        {"relative/state", "/home/u", "/home/u/.local/state/orvandel/recovery/"},
        {"/", "/home/u", "/orvandel/recovery/"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recoveryDirectoryFor(c.stateHome, c.home), c.dir)
            << (c.stateHome ? c.stateHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST(RecoveryPlace, IntervalFromTheEnvironment) {
    struct Case {
        const char* text;
        long seconds;
    };
    const Case cases[] = {
        {nullptr, 30},     {"", 30},    {"0", 0},    {"1", 1},  {"45", 45},
        {"-3", 30},        {"abc", 30}, {"10x", 30}, {" 7", 7}, {"99999999999999999999", 30},
        {"9999999", 86400}};
    for (const Case& c : cases)
        EXPECT_EQ(recoveryIntervalSeconds(c.text), c.seconds) << (c.text ? c.text : "(unset)");
}

// One interval after a change the copy holds the edited grid; a later
// change rewrites the same copy one interval after it.
TEST_F(RecoveryTest, TimedCopyComesOneIntervalAfterTheChange) {
    EnvVar interval("ORVANDEL_AUTOSAVE_SECONDS", "5");
    startRecovery();
    script.run();
    EXPECT_FALSE(recoveryDeadlineMs()) << "nothing to copy while the level is clean";

    script.shiftClick(3, 3);
    ASSERT_TRUE(recoveryDeadlineMs());
    const std::uint64_t due = *recoveryDeadlineMs();
    EXPECT_GE(due, headlessClockMs() + 4000);
    delayMs(static_cast<int>(due - headlessClockMs() - 1));
    script.run();
    EXPECT_TRUE(copies().empty());
    delayMs(1);
    script.run();
    const std::string name = "KORMATH1.KZ1" + Stamp;
    ASSERT_EQ(copies(), std::vector<std::string>{name});
    EXPECT_EQ(copy(name), levelBytes(*workLevel));
    EXPECT_FALSE(recoveryDeadlineMs()) << "the copy holds everything";

    script.shiftClick(4, 4);
    delayMs(5000);
    script.run();
    ASSERT_EQ(copies(), std::vector<std::string>{name});
    EXPECT_EQ(copy(name), levelBytes(*workLevel));
}

TEST_F(RecoveryTest, ZeroIntervalWritesNoTimedCopiesButTheLastOne) {
    EnvVar interval("ORVANDEL_AUTOSAVE_SECONDS", "0");
    startRecovery();
    script.shiftClick(3, 3);
    delayMs(3600 * 1000);
    script.run();
    EXPECT_FALSE(recoveryDeadlineMs());
    EXPECT_TRUE(copies().empty());
    testing::internal::CaptureStderr();
    finishRecovery();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(copy("KORMATH1.KZ1" + Stamp), levelBytes(*workLevel));
}

// File -> New and Open first copy the unsaved level they replace; that copy
// is then left alone, and later changes under the name go to a new one.
TEST_F(RecoveryTest, NewAndOpenKeepTheLevelTheyReplace) {
    struct Case {
        const char* keys;
        bool editedBefore;
    };
    const Case cases[] = {{"fn", true}, {"foOTHER.KZ1\r", true}, {"fn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        resetRecovery();
        resetEditHistory();
        for (const std::string& name : copies()) ::unlink((dir + name).c_str());
        std::strcpy(levelName[0], "KORMATH1.KZ1");
        if (c.editedBefore) script.shiftClick(6, 6);
        const Bytes replaced = levelBytes(*workLevel);
        script.type(c.keys);
        if (!c.editedBefore) {
            EXPECT_TRUE(copies().empty()) << "a clean level needs no copy";
            continue;
        }
        ASSERT_EQ(copies(), std::vector<std::string>{"KORMATH1.KZ1" + Stamp});
        EXPECT_EQ(copy("KORMATH1.KZ1" + Stamp), replaced);

        // Back to the replaced level by undo, then changed: a copy of its own.
        script.undo();
        script.shiftClick(7, 7);
        ASSERT_EQ(writeRecoveryCopies(), 0);
        EXPECT_EQ(copies(), (std::vector<std::string>{"KORMATH1.KZ1" + Stamp,
                                                      "KORMATH1.KZ1" + Stamp + "-2"}));
        EXPECT_EQ(copy("KORMATH1.KZ1" + Stamp), replaced);
        EXPECT_EQ(copy("KORMATH1.KZ1" + Stamp + "-2"), levelBytes(*workLevel));
    }
}

// A save deletes this run's copies of the level under its old and its new
// name; copies of an earlier run and of the other screen stay.
TEST_F(RecoveryTest, SaveDeletesThisRunsCopiesOfTheLevel) {
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const Bytes earlier(LevelFileBytes, 0x5A);
    writeFile(dir + "KORMATH1.KZ1" + Stamp, earlier); // same name, same second

    script.shiftClick(1, 1);
    script.keys({'\t'});
    script.shiftClick(1, 1);
    script.keys({'\t'});
    ASSERT_EQ(writeRecoveryCopies(), 0);
    EXPECT_EQ(copies(),
              (std::vector<std::string>{"KORMATH1.KZ1" + Stamp, "KORMATH1.KZ1" + Stamp + "-2",
                                        "LIBRARY.OV" + Stamp}));

    script.type("faNEW.KZ1\r"); // Save As
    EXPECT_EQ(copies(), (std::vector<std::string>{"KORMATH1.KZ1" + Stamp, "LIBRARY.OV" + Stamp}));
    EXPECT_EQ(copy("KORMATH1.KZ1" + Stamp), earlier);

    script.shiftClick(2, 2);
    ASSERT_EQ(writeRecoveryCopies(), 0);
    EXPECT_TRUE(fileExists(dir + "NEW.KZ1" + Stamp));
    script.keys({19}); // Ctrl+S
    EXPECT_FALSE(fileExists(dir + "NEW.KZ1" + Stamp));
    EXPECT_TRUE(fileExists(dir + "LIBRARY.OV" + Stamp));
}

TEST_F(RecoveryTest, CopiesOlderThanThirtyDaysGoAtStartUp) {
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    struct Case {
        const char* name;
        int ageDays;
        bool kept;
    };
    const Case cases[] = {
        {"A.KZ1.20251101-100000", 31, false},  {"B.KZ1.20251101-100000-2", 31, false},
        {"UNNAMED.20251203-100000", 29, true}, {"notes.txt", 40, true},
        {"C.KZ1.2025110-100000", 40, true}, // not the form of a copy
    };
    const std::uint32_t now = secondsNow();
    for (const Case& c : cases) {
        writeFile(dir + c.name, Bytes(10, 1));
        const timespec when{static_cast<time_t>(now) - c.ageDays * 86400L, 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir + c.name).c_str(), times, 0), 0);
    }
    ASSERT_EQ(::mkdir((dir + "D.20251101-100000").c_str(), 0700), 0);
    startRecovery();
    for (const Case& c : cases) EXPECT_EQ(fileExists(dir + c.name), c.kept) << c.name;
    EXPECT_TRUE(fileExists(dir + "D.20251101-100000"));
}

// A directory that cannot take the copies: editing goes on, standard error
// says so once, and no piece of a copy is left behind.
TEST_F(RecoveryTest, UnwritableDirectoryNeverStopsEditing) {
    struct Case {
        const char* what;
        long fileSizeLimit; // 0: none
        bool blocked;       // a file stands where the directory should be
    };
    const Case cases[] = {{"full disk", 1000, false}, {"path blocked", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRecovery();
        const std::string place = dir_.path() + "/" + c.what;
        if (c.blocked) writeText(place, "in the way");
        setRecoveryDirectory(place + "/recovery");
        testing::internal::CaptureStderr();
        {
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit) limit.emplace(c.fileSizeLimit);
            EnvVar interval("ORVANDEL_AUTOSAVE_SECONDS", "1");
            startRecovery();
            for (int i = 0; i < 3; ++i) {
                script.shiftClick(i, 8);
                delayMs(1000);
                script.run();
            }
            EXPECT_EQ(writeRecoveryCopies(), 1);
            finishRecovery();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string line = "orvandel: cannot keep recovery copies in " + place + "/recovery/";
        EXPECT_EQ(errors.find(line), 0u) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "more than one line:\n" << errors;
        // Editing went on.
        const LevelState before = levelState(0);
        script.undo();
        EXPECT_FALSE(levelState(0) == before);
        if (!c.blocked) {
            EXPECT_TRUE(listDir(place + "/recovery").empty());
        }
    }
}

// The whole editor run by runEditor: both levels mirrored (keys only, one
// key a pass), then each way out.
class RecoveryExitTest : public EditorBareTest {};

LevelGrid libraryAtStart;

// The close button pressed again and again once the library level changed:
// the first press opens the Quit menu, the next answers it.
void closeOnceLibraryChanged() {
    if (libraryLevel && std::memcmp(libraryLevel, &libraryAtStart, sizeof(LevelGrid)) != 0)
        headlessRequestClose();
}

LevelGrid mirrored(const LevelGrid& grid) {
    LevelGrid result = grid;
    LevelGrid* active = activeGrid;
    activeGrid = &result;
    mirrorLevel();
    activeGrid = active;
    return result;
}

TEST_F(RecoveryExitTest, EveryWayOutKeepsTheChangesAndSaysWhere) {
    struct Case {
        const char* what;
        std::vector<int> exitKeys;
        bool closeButton;
    };
    const Case cases[] = {{"Alt+X", {-45}, false},
                          {"File -> Exit -> Yes", {'f', 'x', 'y'}, false},
                          {"close button", {}, true}};
    LevelGrid work;
    fillTestLevel(work, 5);
    fillTestLevel(libraryAtStart, 6);
    const Bytes workCopy = levelBytes(mirrored(work));
    const Bytes libraryCopy = levelBytes(mirrored(libraryAtStart));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headlessReset();
        writeFile("KORMATH1.KZ1", levelBytes(work));
        writeFile("LIBRARY.OV", levelBytes(libraryAtStart));
        const std::string dir = recoveryDirectory();
        std::filesystem::remove_all(dir);

        for (int key : {'s', 'm', '\t', 's', 'm'}) headlessPushKey(key);
        for (int key : c.exitKeys) headlessPushKey(key);
        if (c.closeButton) headlessSetPumpHook(closeOnceLibraryChanged);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        runEditor();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thank you for using Orvandel 2.0!\n\n");
        headlessSetPumpHook(nullptr);

        EXPECT_EQ(readFile(dir + "KORMATH1.KZ1" + Stamp), workCopy);
        EXPECT_EQ(readFile(dir + "LIBRARY.OV" + Stamp), libraryCopy);
        EXPECT_EQ(errors, "orvandel: unsaved changes to KORMATH1.KZ1 are kept in " + dir +
                              "KORMATH1.KZ1" + Stamp + "\n" +
                              "orvandel: unsaved changes to LIBRARY.OV are kept in " + dir +
                              "LIBRARY.OV" + Stamp + "\n");
    }
}

} // namespace

namespace {

// The work level mirrored, then the File menu open when the signal comes:
// the pump hook raises it once the menu's box is on the screen.
int signalToRaise;
void raiseOnceTheFileMenuShows() {
    const bool menuBox = framebuffer[16][5] == 0 && framebuffer[17][6] == 15 &&
                         framebuffer[50][40] == 7 && framebuffer[50][77] == 8;
    if (menuBox && signalToRaise != 0) {
        const int sig = signalToRaise;
        signalToRaise = 0;
        std::raise(sig);
    }
}

// SIGTERM, SIGHUP and SIGINT end the editor at once, even with a menu open:
// the copies are written and said where, and the status is 0. (The closing
// words on standard output are the real-window test's.)
TEST_F(RecoveryExitTest, SignalsEndTheEditorAtOnceKeepingTheChanges) {
    LevelGrid work;
    fillTestLevel(work, 5);
    const Bytes workCopy = levelBytes(mirrored(work));
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        headlessReset();
        writeFile("KORMATH1.KZ1", levelBytes(work));
        const std::string dir = recoveryDirectory();
        std::filesystem::remove_all(dir);
        EXPECT_EXIT(
            {
                for (int key : {'s', 'm', 'f'}) headlessPushKey(key);
                signalToRaise = sig;
                headlessSetPumpHook(raiseOnceTheFileMenuShows);
                runEditor();
                std::exit(3); // not reached: the File menu waits for ever
            },
            ::testing::ExitedWithCode(0),
            "unsaved changes to KORMATH1.KZ1 are kept in .*KORMATH1.KZ1" + Stamp);
        EXPECT_EQ(readFile(dir + "KORMATH1.KZ1" + Stamp), workCopy);
    }
}

} // namespace
