// The editor as a user meets it: the built program in a window on a virtual
// X display (Xvfb), looked at through a screenshot and quit with Alt+X.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor_window/xvfb_session.h"
#include "tests/support/test_files.h"

namespace {

using namespace std::chrono_literals;

// The program's own palette, as the window shows it.
constexpr std::uint32_t Palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Our test pictures: each pixel's colour follows from picture, column and row.
int tilePixel(int tile, int col, int row) {
    return (tile * 7 + col + 3 * row) % 16;
}

Bytes tileFile() {
    Bytes file(63650, 0);
    for (int tile = 0; tile < 475; ++tile) {
        std::size_t base = static_cast<std::size_t>(tile) * 134;
        file[base] = 15;
        file[base + 2] = 15;
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 16; ++col)
                for (int plane = 0; plane < 4; ++plane)
                    if (tilePixel(tile, col, row) >> plane & 1)
                        file[base + 4 + row * 8 + (3 - plane) * 2 + col / 8] |=
                            static_cast<unsigned char>(0x80 >> (col % 8));
    }
    return file;
}

// A PPM picture as 0xRRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// The next header field of a PPM file; '#' starts a comment up to the line end.
std::string ppmField(std::ifstream& in) {
    std::string field;
    while (in >> field && field[0] == '#') {
        std::string rest;
        std::getline(in, rest);
    }
    return field;
}

bool readPpm(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic = ppmField(in);
    picture.width = std::atoi(ppmField(in).c_str());
    picture.height = std::atoi(ppmField(in).c_str());
    int maxValue = std::atoi(ppmField(in).c_str());
    in.get();
    if (magic != "P6" || maxValue != 255 || !in) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    picture.pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
    return true;
}

class EditorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbSession::available()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(x_.start()) << x_.error();
        xdotool_ = x_.xdotool();
        xwd_ = findInPath("xwd");
        convert_ = findInPath("convert");
        ASSERT_FALSE(xwd_.empty() || convert_.empty())
            << "xwd (x11-apps) and convert (imagemagick) are needed beside Xvfb";
    }

    void TearDown() override {
        if (editor_ > 0) waitForExit(editor_, 0ms);
        x_.stop();
    }

    pid_t startEditor() {
        return spawnProgram({ORVANDEL_EDITOR_PROGRAM}, dir_.path() + "/output.txt",
                            dir_.path() + "/output.txt.err");
    }

    std::string outputText(const char* name = "output.txt") {
        Bytes output = readFile(name);
        return std::string(output.begin(), output.end());
    }
    // Why the window did not come: what the editor said and how it ended.
    std::string noWindow() { return outputText() + outputText("output.txt.err") + ended_; }
    std::string ended_;

    // The editor's window, or "" when it did not appear (or the editor ended).
    std::string windowId() { return x_.findEditorWindow(editor_, ended_); }

    bool screenshot(const std::string& window, Picture& picture) {
        std::string command = xwd_ + " -silent -id " + window + " > shot.xwd && " + convert_ +
                              " xwd:shot.xwd shot.ppm";
        return runProgram({"/bin/sh", "-c", command}).status == 0 && readPpm("shot.ppm", picture);
    }

    ScratchDir dir_;
    XvfbSession x_;
    // The editor ends by itself with status 0 and its closing words.
    void expectGoodbye() {
        EXPECT_EQ(waitForExit(editor_, 10000ms), 0);
        editor_ = -1;
        EXPECT_EQ(outputText(), "Thank you for using Orvandel 2.0!\n\n");
    }

    // Starts the editor with our pictures and no level; its window, focused,
    // or "" when none appeared.
    std::string startAndFocus() {
        writeFile("orvandel.dat", tileFile());
        editor_ = startEditor();
        if (editor_ <= 0) return "";
        std::string window = windowId();
        if (!window.empty()) runProgram({xdotool_, "windowfocus", "--sync", window});
        return window;
    }

    // Waits up to 5 s until the Quit menu's light-grey box over the map,
    // (5, 16)-(195, 46), is shown or gone as asked.
    bool waitForQuitMenu(const std::string& window, bool shown) {
        for (int i = 0; i < 100; ++i) {
            Picture shot;
            bool menu = screenshot(window, shot) && shot.at(100, 40) == Palette[7] &&
                        shot.at(5, 30) == Palette[0];
            if (menu == shown) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Asks the editor to close (SDL turns SIGTERM into a close request, as it
    // does the close button) and waits for the Quit menu.
    ::testing::AssertionResult closeAndAsk(const std::string& window) {
        ::kill(editor_, SIGTERM);
        if (waitForQuitMenu(window, true)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no Quit menu after the close request";
    }

    std::string xdotool_, xwd_, convert_;
    pid_t editor_ = -1;
};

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
    runProgram({xdotool_, "mousemove", "--window", window, "100", "100"});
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

    runProgram({xdotool_, "windowfocus", "--sync", window});
    runProgram({xdotool_, "key", "--clearmodifiers", "alt+x"});
    expectGoodbye();
}

// The window's close request (SDL turns SIGTERM into one, as it does the
// close button) asks through the Quit menu; "No" keeps the editor running.
TEST_F(EditorWindowTest, CloseRequestAsksThroughTheQuitMenu) {
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    ASSERT_TRUE(waitForQuitMenu(window, false));
    ASSERT_TRUE(closeAndAsk(window));
    runProgram({xdotool_, "key", "n"});
    ASSERT_TRUE(waitForQuitMenu(window, false)) << "the Quit menu stayed after No";
    int status = 0;
    EXPECT_EQ(::waitpid(editor_, &status, WNOHANG), 0) << "the editor ended after No";

    ASSERT_TRUE(closeAndAsk(window));
    runProgram({xdotool_, "key", "y"});
    expectGoodbye();
}

// A second close request while the Quit menu asks is the answer Yes.
TEST_F(EditorWindowTest, SecondCloseRequestWhileAskingQuits) {
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    ASSERT_TRUE(waitForQuitMenu(window, false));
    ASSERT_TRUE(closeAndAsk(window));
    ::kill(editor_, SIGTERM);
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
    Bytes stepped(23040, 0);
    stepped[(1 * 128 + 2) * 2] = 6 << 5;
    EXPECT_TRUE(readFile("KORMATH1.KZ1") == stepped) << "Ctrl+S did not save the step";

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
    const std::string dir = dir_.path() + "/xdg-state/orvandel/recovery";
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

} // namespace
