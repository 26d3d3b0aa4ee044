/*
 * Checks loadSettings against configuration files written for each test: defaults when the file is
 * missing, a file name matched in any case, the on/off and text keys, lines that must change
 * nothing, pieces of overlong lines, and values cut to their fields.
 */
#include "level/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/support/test_files.h"

namespace {

// Returns a copy of the global record, so one test can compare several loads.
Settings loadFrom(const std::string& text) {
    writeText("orvandel.cfg", text);
    EXPECT_EQ(loadSettings(), 0);
    return settings;
}

} // namespace

TEST(Settings, DefaultsWithoutAFile) {
    ScratchDir dir;
    // A stale value proves the text fields are cleared even when no file is found.
    std::strcpy(settings.LevelPath, "stale");
    EXPECT_EQ(loadSettings(), 1);
    EXPECT_EQ(settings.PrimaryButton, 1);
    EXPECT_EQ(settings.SecondaryButton, 2);
    EXPECT_EQ(settings.AutoFilename, 1);
    EXPECT_EQ(settings.LinkCursors, 0);
    EXPECT_EQ(settings.DisplayMousePos, 1);
    EXPECT_EQ(settings.DisplayOBID, 0);
    EXPECT_EQ(settings.Silent, 0);
    EXPECT_EQ(settings.EditGrid, 0);
    for (const char* text : {settings.VornPath, settings.LevelPath, settings.PrinterStart,
                             settings.PrinterEnd})
        for (int i = 0; i < SettingTextBytes; ++i) ASSERT_EQ(text[i], 0);
}

TEST(Settings, DirectoryNamedLikeTheFileCountsAsMissing) {
    ScratchDir dir;
    std::filesystem::create_directory("orvandel.cfg");
    EXPECT_EQ(loadSettings(), 1);
    EXPECT_EQ(settings.PrimaryButton, 1);
}

TEST(Settings, FileNameIgnoresCase) {
    ScratchDir dir;
    writeText("ORVANDEL.CFG", "Silent=Yes\n");
    EXPECT_EQ(loadSettings(), 0);
    EXPECT_EQ(settings.Silent, 1);
}

TEST(Settings, OnOffKeys) {
    ScratchDir dir;
    // The CR before the line feed does not stop the key from matching.
    Settings s = loadFrom("SwapMouseButtons=Yes\r\n");
    EXPECT_EQ(s.PrimaryButton, 2);
    EXPECT_EQ(s.SecondaryButton, 1);
    EXPECT_EQ(s.AutoFilename, 1);
    EXPECT_EQ(s.Silent, 0);

    s = loadFrom("AutoFilename=No\nLinkCursors=Yes\nDisplayMousePos=No\nDisplayOBID=Yes\n"
                 "EditGrid=Yes\nSilent=Yes");  // last line without a line feed
    EXPECT_EQ(s.AutoFilename, 0);
    EXPECT_EQ(s.LinkCursors, 1);
    EXPECT_EQ(s.DisplayMousePos, 0);
    EXPECT_EQ(s.DisplayOBID, 1);
    EXPECT_EQ(s.EditGrid, 1);
    EXPECT_EQ(s.Silent, 1);
    EXPECT_EQ(s.PrimaryButton, 1);
}

TEST(Settings, LinesThatChangeNothing) {
    ScratchDir dir;
    // Only the last line starts with a full key text; the others are a comment, another letter
    // case, a leading space, or values the table has no key for.
    Settings s = loadFrom("#Silent=Yes\nsilent=yes\n Silent=Yes\nSilent=No\nAutoFilename=Yes\n"
                          "EditGrid=Yess and more\n");
    EXPECT_EQ(s.Silent, 0);
    EXPECT_EQ(s.AutoFilename, 1);
    EXPECT_EQ(s.EditGrid, 1);  // the rest of an on/off line is not looked at
    s = loadFrom("Silent=Yes\nSilent=No\n");
    EXPECT_EQ(s.Silent, 1);  // once changed, stays changed
}

TEST(Settings, TextValues) {
    ScratchDir dir;
    Settings s = loadFrom("LevelPath=C:\r\nVornPath=GAME\\\nPrinterEnd=x\nPrinterStart=\x1b"
                          "E  \n");
    // The CR is dropped and a backslash is added to the path that lacked one; the trailing spaces
    // of the printer string are kept.
    EXPECT_STREQ(s.LevelPath, "C:\\");
    EXPECT_STREQ(s.VornPath, "GAME\\");
    EXPECT_STREQ(s.PrinterEnd, "x");
    EXPECT_STREQ(s.PrinterStart, "\x1b" "E  ");
    s = loadFrom("LevelPath=a b \nLevelPath=LONGER\\PATH\nLevelPath=X\nVornPath=\n");
    // Each later line replaces the whole value, so the shorter X keeps nothing of LONGER\PATH.
    EXPECT_STREQ(s.LevelPath, "X\\");
    // An empty path stays empty, with no backslash added.
    EXPECT_STREQ(s.VornPath, "");
}

TEST(Settings, LongLineIsTakenInPieces) {
    ScratchDir dir;
    // A 140-character line: its first 131 characters are one line, the other
    // 9 (with the line feed) another, so a key cut in two matches nothing.
    std::string line = std::string("PrinterEnd=") + std::string(119, 'a') + "Silent=Yes\n";
    // 11 key characters, 119 a's and 11 more: the first piece ends with the S of Silent, and the
    // second starts at ilent.
    ASSERT_EQ(line.size(), 141u);
    Settings s = loadFrom(line);
    EXPECT_EQ(s.Silent, 0);
    // The 120-character value in the first piece is cut to 79.
    EXPECT_EQ(std::strlen(s.PrinterEnd), 79u);

    // 131 characters fill the first piece exactly.
    std::string aligned = std::string(131, 'y') + "EditGrid=Yes\n";
    s = loadFrom(aligned);
    EXPECT_EQ(s.EditGrid, 1);  // the second piece starts with the key
}

TEST(Settings, OverlongValuesAreCutToTheField) {
    ScratchDir dir;
    std::string longValue(122, 'p');
    Settings s = loadFrom("VornPath=" + longValue + "\nPrinterStart=" + longValue + "\n");
    // 78 p's plus the added backslash.
    EXPECT_EQ(std::strlen(s.VornPath), 79u);
    EXPECT_EQ(s.VornPath[78], '\\');
    EXPECT_EQ(std::strlen(s.PrinterStart), 79u);
    // The fields after each text field are untouched.
    EXPECT_EQ(s.LevelPath[0], 0);
    EXPECT_EQ(s.PrinterEnd[0], 0);
}

// The field is first filled with Z, so each case shows that the terminator is written; a value
// made only of CR and LF becomes empty and gets no backslash.
TEST(Settings, CopyConfigValueRules) {
    struct Case {
        const char* source;
        std::int16_t addBackslash;
        const char* expected;
    } cases[] = {
        {"C:", 1, "C:\\"},       {"DIR\\", 1, "DIR\\"}, {"", 1, ""},
        {"x", 0, "x"},           {"a\rb\nc", 0, "abc"}, {"sp  ", 1, "sp  \\"},
        {"\r\n", 1, ""},
    };
    for (const Case& c : cases) {
        char field[SettingTextBytes];
        std::memset(field, 'Z', sizeof field);
        copyConfigValue(field, c.source, c.addBackslash);
        EXPECT_STREQ(field, c.expected) << c.source;
    }
}
