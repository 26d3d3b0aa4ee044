// The editor on a desktop, tried as a user would: short clicks that a
// touchpad or a tool sends, keyboards of other layouts, a printer that takes
// its time or fails.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/editor_window/window_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t Tile5 = 5 << 5;

// Sets an environment variable for the editors the test starts.
class Environment {
  public:
    Environment(const char* name, const std::string& value) : name_(name) {
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() { ::unsetenv(name_); }

  private:
    const char* name_;
};

std::string number(int n) {
    return std::to_string(n);
}

// Polls until `done` holds, for at most `limit`.
template <class Check> bool within(std::chrono::milliseconds limit, Check done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

class DesktopInput : public EditorWindowTest {
  protected:
    // Yellow message text in the columns from..to of the message line.
    bool messageInk(const Picture& shot, int from, int to) {
        for (int y = 4; y <= 12; ++y)
            for (int x = from; x <= to; ++x)
                if (shot.at(x, y) == Palette[14]) return true;
        return false;
    }
    // Whether the message line shows a message of `length` characters, and
    // nothing left of it.
    bool showsMessageOf(const std::string& window, int length) {
        Picture shot;
        const int start = 635 - 9 * length;
        return screenshot(window, shot) && messageInk(shot, start, start + 8) &&
               !messageInk(shot, 431, start - 2);
    }
    bool messageLineClear(const std::string& window) {
        Picture shot;
        return screenshot(window, shot) && !messageInk(shot, 431, 637);
    }
    // Typed into the window, on whatever layout the display has.
    void type(const std::string& text) { xdo({"type", "--delay", "30", text}); }
};

// Clicks whose press and release come together each stamp, with the status
// fields shown (as they are without a configuration file).
TEST_F(DesktopInput, ShortClicksEachStamp) {
    Bytes level = levelOf(0);
    setCellOf(level, 0, 0, Tile5);
    writeFile("KORMATH1.KZ1", level);
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    // Capture cell (0, 0) with a short right click, then click 40 cells.
    xdo({"mousemove", "--window", window, "8", "24", "click", "3"});
    std::vector<std::string> clicks;
    for (int i = 0; i < 40; ++i) {
        const int col = 2 + i % 10, row = 3 + i / 10;
        for (const std::string& a :
             {std::string("mousemove"), std::string("--window"), window, number(col * 16 + 8),
              number(16 + row * 16 + 8), std::string("click"), std::string("1")})
            clicks.push_back(a);
    }
    xdo(clicks);
    xdo({"mousemove", "--window", window, "600", "5"});
    xdo({"key", "f", "s"});
    Bytes saved;
    const auto allStamped = [&] {
        saved = readFile("KORMATH1.KZ1");
        if (saved.size() != level.size()) return false;
        for (int i = 0; i < 40; ++i)
            if (cellOf(saved, 2 + i % 10, 3 + i / 10) != Tile5) return false;
        return true;
    };
    EXPECT_TRUE(within(10000ms, allStamped)) << "a click was lost";
    int stamped = 0;
    for (std::size_t i = 0; i + 1 < saved.size(); i += 2) stamped += saved[i] == Tile5;
    EXPECT_EQ(stamped, 41) << "a click stamped twice or in the wrong place";
    xdo({"key", "--clearmodifiers", "alt+x"});
    expectGoodbye();
}

// On other keyboard layouts keys give what is marked on them: '?' shows the
// cell code, and a file name with a digit and a '.' is typed and saved.
TEST_F(DesktopInput, KeysFollowTheKeyboardLayout) {
    if (findInPath("setxkbmap").empty()) GTEST_SKIP() << "setxkbmap (x11-xkb-utils) is missing";
    writeText("orvandel.cfg", "AutoFilename=No\n");
    Bytes level = levelOf(0);
    setCellOf(level, 2, 1, Tile5);
    writeFile("KORMATH1.KZ1", level);
    for (const char* layout : {"de", "fr"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(x_.setKeyboardLayout(layout));
        const std::string window = startAndFocus();
        ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

        xdo({"mousemove", "--window", window, "40", "40"});
        type("?");
        EXPECT_TRUE(within(900ms, [&] { return showsMessageOf(window, 4); }))
            << "'?' did not show the cell's code";
        ASSERT_TRUE(within(3000ms, [&] { return messageLineClear(window); }));

        const std::string name = std::string("LAYOUT") + (layout[0] == 'd' ? "2" : "3") + ".KZ9";
        xdo({"key", "f", "a"});
        type(name);
        xdo({"key", "Return"});
        EXPECT_TRUE(within(5000ms, [&] { return fileExists(name) && readFile(name) == level; }))
            << name << " was not saved";
        xdo({"key", "--clearmodifiers", "alt+x"});
        expectGoodbye();
    }
}

// While a slow print runs the window shows the map and "Printing...", not
// the File menu it was chosen from; a click on the painted "Exit" entry
// meanwhile changes nothing.
TEST_F(DesktopInput, ASlowPrintShowsTheMapAndIgnoresClicksMeanwhile) {
    Environment printer("ORVANDEL_PRINTER", "|sleep 4; cat > printed.txt");
    writeText("orvandel.cfg", "AutoFilename=No\n");
    const Bytes level = levelOf(Tile5);
    writeFile("KORMATH1.KZ1", level);
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();

    xdo({"mousemove", "--window", window, "300", "300"});
    xdo({"key", "f", "p"});
    // Inside the File menu's box, (5, 16)-(78, 86), the map shows again.
    const auto mapUnderTheMenu = [&] {
        Picture shot;
        if (!screenshot(window, shot)) return false;
        for (int y = 20; y <= 84; y += 8)
            for (int x = 8; x <= 76; x += 8)
                if (shot.at(x, y) != Palette[tilePixel(5, x % 16, (y - 16) % 16)]) return false;
        return true;
    };
    ASSERT_TRUE(within(3000ms, [&] { return showsMessageOf(window, 11) && mapUnderTheMenu(); }))
        << "the window did not show the map and \"Printing...\" during the print";
    xdo({"mousemove", "--window", window, "20", "75", "click", "1"});
    ASSERT_TRUE(within(15000ms, [&] { return messageLineClear(window); }));
    const Bytes printed = readFile("printed.txt");
    EXPECT_NE(std::string(printed.begin(), printed.end()).find("Orvandel 2.0 Map Print"),
              std::string::npos);

    xdo({"key", "f", "a"});
    type("AFTER.KZ1");
    xdo({"key", "Return"});
    EXPECT_TRUE(within(5000ms, [&] { return fileExists("AFTER.KZ1"); }));
    EXPECT_EQ(readFile("AFTER.KZ1"), level) << "the click during the print changed the level";
    xdo({"key", "--clearmodifiers", "alt+x"});
    expectGoodbye();
}

// A print command that fails is a printer error.
TEST_F(DesktopInput, AFailingPrintCommandIsAPrinterError) {
    Environment printer("ORVANDEL_PRINTER", "|exit 3");
    const std::string window = startAndFocus();
    ASSERT_FALSE(window.empty()) << "the editor's window did not appear: " << noWindow();
    xdo({"key", "f", "p"});
    EXPECT_TRUE(within(5000ms, [&] { return showsMessageOf(window, 14); }))
        << "no \"PRINTER ERROR!\"";
    xdo({"key", "space"});
    EXPECT_TRUE(within(3000ms, [&] { return messageLineClear(window); }));
    EXPECT_TRUE(running());
    xdo({"key", "--clearmodifiers", "alt+x"});
    expectGoodbye();
}

} // namespace
