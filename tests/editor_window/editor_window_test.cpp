// The editor as a user meets it: the built program in a window on a virtual
// X display (Xvfb), looked at through a screenshot and quit with Alt+X.
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/editor_window/window_fixture.h"

namespace {

using namespace std::chrono_literals;

TEST_F(EditorWindowTest, ShowsTheLevelAndQuitsWithAltX) {
    writeFile("orvandel.dat", tileFile());
    // The first game level: one cell of picture 5 at column 2 of row 1.
    Bytes level(23040, 0);
    level[(1 * 128 + 2) * 2] = 5 << 5;
    writeFile("KORMATH1.KZ1", level);

    editor_ = startEditor();
    ASSERT_GT(editor_, 0);
    std::string window = windowId();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    // The pointer over level cell (6, 5): the position field follows it.
    xdo({"mousemove", "--window", window, "100", "100"});
    std::this_thread::sleep_for(500ms);
    Picture shot;
    ASSERT_TRUE(screenshot(window, shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    // The raised bar, its lit and shaded edges, the sunken name field.
    EXPECT_EQ(shot.at(320, 8), Palette[7]);
    EXPECT_EQ(shot.at(0, 0), Palette[15]);
    EXPECT_EQ(shot.at(639, 14), Palette[8]);
    EXPECT_EQ(shot.at(0, 15), Palette[0]);
    EXPECT_EQ(shot.at(215, 2), Palette[8]);
    EXPECT_EQ(shot.at(314, 12), Palette[15]);
    // "KORMATH1.KZ1" is written in white in the name field.
    int white = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 217; x < 217 + 12 * 8; ++x) white += shot.at(x, y) == Palette[15];
    EXPECT_GT(white, 60);
    // The position field shows something once the pointer is over the map.
    int positionInk = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 326; x < 382; ++x) positionInk += shot.at(x, y) == Palette[15];
    EXPECT_GT(positionInk, 20);

    // Every map pixel away from the pointer shows its cell's picture.
    int wrong = 0;
    for (int y = 16; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x >= 96 && x < 116 && y >= 96 && y < 120) continue; // the pointer
            int col = x / 16, row = (y - 16) / 16;
            int tile = col == 2 && row == 1 ? 5 : 0;
            wrong += shot.at(x, y) != Palette[tilePixel(tile, x % 16, (y - 16) % 16)];
        }
    EXPECT_EQ(wrong, 0);

    xdo({"windowfocus", "--sync", window});
    xdo({"key", "--clearmodifiers", "alt+x"});
    expectGoodbye();
}

// The window's close button asks through the Quit menu; "No" keeps the
// editor running.
TEST_F(EditorWindowTest, CloseRequestAsksThroughTheQuitMenu) {
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    ASSERT_TRUE(waitForQuitMenu(window, false));
    ASSERT_TRUE(closeAndAsk(window));
    xdo({"key", "n"});
    ASSERT_TRUE(waitForQuitMenu(window, false)) << "the Quit menu stayed after No";
    int status = 0;
    EXPECT_EQ(::waitpid(editor_, &status, WNOHANG), 0) << "the editor ended after No";

    ASSERT_TRUE(closeAndAsk(window));
    xdo({"key", "y"});
    expectGoodbye();
}

// A second close request while the Quit menu asks is the answer Yes.
TEST_F(EditorWindowTest, SecondCloseRequestWhileAskingQuits) {
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    ASSERT_TRUE(waitForQuitMenu(window, false));
    ASSERT_TRUE(closeAndAsk(window));
    ASSERT_TRUE(x_.closeWindow(window));
    expectGoodbye();
}

// One press of the close button is one request, also after the editor has
// stood still long enough to be waiting for events: the Quit menu asks, and
// Esc keeps the editor running. Again and again, as the fault it guards
// against came and went with timing.
TEST_F(EditorWindowTest, OneClosePressAfterAPauseOnlyAsks) {
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();
    for (int round = 0; round < 4; ++round) {
        std::this_thread::sleep_for(600ms);
        ASSERT_TRUE(closeAndAsk(window)) << "round " << round;
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(running()) << "one close press ended the editor in round " << round;
        xdo({"key", "Escape"});
        ASSERT_TRUE(waitForQuitMenu(window, false)) << "round " << round;
        ASSERT_TRUE(running()) << "round " << round;
    }
    xdo({"key", "--clearmodifiers", "alt+x"});
    expectGoodbye();
}

// Undo, redo and the unsaved mark in a real window, and the recovery copy a
// killed editor leaves behind.
class EditorWindowEditTest : public EditorWindowTest {
  protected:
    // The first game level: picture 5 at cell (2, 1), the rest code 0. A
    // click there stamps the start pattern, one cell of code 0, over it.
    std::string startOnLevel() {
        Bytes level(23040, 0);
        level[(1 * 128 + 2) * 2] = 5 << 5;
        writeFile("KORMATH1.KZ1", level);
        return startAndFocus();
    }

    std::string title(const std::string& window) {
        std::string name = runProgram({xdotool_, "getwindowname", window}).output;
        if (!name.empty() && name.back() == '\n') name.pop_back();
        return name;
    }

    // Waits up to 5 s for the window's title.
    ::testing::AssertionResult titleBecomes(const std::string& window, const std::string& want) {
        std::string now;
        for (int i = 0; i < 100; ++i) {
            now = title(window);
            if (now == want) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << "title \"" << now << "\", want \"" << want << "\"";
    }

    // A press and a release on level cell (col, row) that the editor sees apart.
    void clickCell(const std::string& window, int col, int row) {
        runProgram({xdotool_, "mousemove", "--window", window, std::to_string(col * 16 + 8),
                    std::to_string(16 + row * 16 + 8)});
        runProgram({xdotool_, "mousedown", "1"});
        std::this_thread::sleep_for(150ms);
        runProgram({xdotool_, "mouseup", "1"});
    }

    // The same with Shift held: the picture steps forward. The editor waits
    // for the release within the pass that steps, so once the title shows
    // the change the release was seen too, and the next key cannot fall
    // into a drag that is still under way.
    void shiftClickCell(const std::string& window, int col, int row) {
        runProgram({xdotool_, "keydown", "shift"});
        clickCell(window, col, row);
        runProgram({xdotool_, "keyup", "shift"});
    }

    void key(const char* keys) { runProgram({xdotool_, "key", "--clearmodifiers", keys}); }

    std::string recoveryDir() const { return dir_.path() + "/xdg-state/orvandel/recovery"; }

    // The start level after shiftClickCell(window, 2, 1): picture 6 there.
    static Bytes steppedLevel() {
        Bytes level(23040, 0);
        level[(1 * 128 + 2) * 2] = 6 << 5;
        return level;
    }

    // The way out kept the stepped level in exactly one recovery copy.
    void expectOneCopyOfTheStep() {
        const std::string errors = outputText("output.txt.err");
        EXPECT_NE(errors.find("unsaved changes to KORMATH1.KZ1"), std::string::npos) << errors;
        const std::string dir = recoveryDir();
        const std::vector<std::string> copies =
            fileExists(dir) ? listDir(dir) : std::vector<std::string>{};
        ASSERT_EQ(copies.size(), 1u) << errors;
        EXPECT_TRUE(readFile(dir + "/" + copies[0]) == steppedLevel());
    }

    const std::string clean_ = "KORMATH1.KZ1 - Orvandel 2.0", marked_ = "*" + clean_;
};

TEST_F(EditorWindowEditTest, UndoRedoAndTheUnsavedMarkInTheTitle) {
    const std::string window = startOnLevel();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();
    ASSERT_TRUE(titleBecomes(window, clean_));

    shiftClickCell(window, 2, 1);
    ASSERT_TRUE(titleBecomes(window, marked_));
    key("ctrl+z");
    EXPECT_TRUE(titleBecomes(window, clean_));
    key("ctrl+y");
    EXPECT_TRUE(titleBecomes(window, marked_));
    key("ctrl+z");
    EXPECT_TRUE(titleBecomes(window, clean_));
    key("ctrl+shift+z");
    EXPECT_TRUE(titleBecomes(window, marked_));
    key("ctrl+s");
    EXPECT_TRUE(titleBecomes(window, clean_));
    EXPECT_TRUE(readFile("KORMATH1.KZ1") == steppedLevel()) << "Ctrl+S did not save the step";

    key("alt+x");
    expectGoodbye();
    EXPECT_EQ(outputText("output.txt.err").find("unsaved changes"), std::string::npos);
}

// With a copy every second, an edit, a pause and a kill that nothing can
// catch: the copy holds the edited grid, whole.
TEST_F(EditorWindowEditTest, KilledEditorLeavesACopyOfTheEditedGrid) {
    const char* old = std::getenv("ORVANDEL_AUTOSAVE_SECONDS");
    const std::string saved = old ? old : "";
    ::setenv("ORVANDEL_AUTOSAVE_SECONDS", "1", 1);
    const std::string window = startOnLevel();
    if (old)
        ::setenv("ORVANDEL_AUTOSAVE_SECONDS", saved.c_str(), 1);
    else
        ::unsetenv("ORVANDEL_AUTOSAVE_SECONDS");
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    clickCell(window, 2, 1);
    ASSERT_TRUE(titleBecomes(window, marked_));
    const std::string dir = recoveryDir();
    const Bytes edited(23040, 0);
    // A pause of two intervals; a loaded machine may take longer.
    std::this_thread::sleep_for(2500ms);
    std::vector<std::string> copies;
    for (int i = 0; i < 100 && copies.empty(); ++i) {
        if (fileExists(dir)) copies = listDir(dir);
        if (copies.empty()) std::this_thread::sleep_for(100ms);
    }
    ::kill(editor_, SIGKILL);
    EXPECT_EQ(waitForExit(editor_, 10000ms), -1) << "a killed editor does not exit normally";
    editor_ = -1;

    ASSERT_EQ(copies.size(), 1u) << "no recovery copy; the editor says: "
                                 << outputText("output.txt.err");
    EXPECT_EQ(copies[0].rfind("KORMATH1.KZ1.", 0), 0u) << copies[0];
    EXPECT_EQ(listDir(dir), copies) << "something beside the copy was left";
    EXPECT_TRUE(readFile(dir + "/" + copies[0]) == edited);
}

// SIGTERM, SIGHUP and SIGINT end the editor at once, a menu open or not,
// with its closing words, once the unsaved level is kept in a copy.
TEST_F(EditorWindowEditTest, SignalsEndTheEditorAndKeepTheChanges) {
    struct Case {
        int sig;
        bool menuOpen;
    };
    for (const Case c : {Case{SIGTERM, true}, Case{SIGHUP, false}, Case{SIGINT, true}}) {
        SCOPED_TRACE(c.sig);
        std::filesystem::remove_all(recoveryDir());
        const std::string window = startOnLevel();
        ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();
        shiftClickCell(window, 2, 1);
        ASSERT_TRUE(titleBecomes(window, marked_));
        if (c.menuOpen) {
            key("f");
            // The File menu's box over the map: its light-grey inside, right
            // of the pointer.
            Picture shot;
            for (int i = 0; i < 100 && !(screenshot(window, shot) && shot.at(70, 50) == Palette[7]);
                 ++i)
                std::this_thread::sleep_for(50ms);
            ASSERT_EQ(shot.at(70, 50), Palette[7]) << "the File menu did not open";
        }
        ::kill(editor_, c.sig);
        expectGoodbye();
        ASSERT_NO_FATAL_FAILURE(expectOneCopyOfTheStep());
    }
}

// The display going away (the server ends, as at a logout) ends the editor
// as a hang-up does: the unsaved level kept, the closing words, status 0,
// and no process left spinning on the dead connection.
TEST_F(EditorWindowEditTest, LostDisplayEndsTheEditorAndKeepsTheChanges) {
    const std::string window = startOnLevel();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();
    shiftClickCell(window, 2, 1);
    ASSERT_TRUE(titleBecomes(window, marked_));
    x_.stop();
    expectGoodbye();
    ASSERT_NO_FATAL_FAILURE(expectOneCopyOfTheStep());
}

} // namespace
