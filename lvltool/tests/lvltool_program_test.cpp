// The lvltool program from the outside: its command line, what it writes
// where, its exit statuses and its refusals, which leave every file alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "lvltool/level_io.h"
#include "ops/mirror_level.h"
#include "tests/support/test_files.h"

namespace {

// The tests run the program itself, whose path comes from the LVLTOOL_PROGRAM macro, and judge it
// only by its exit status, standard output, standard error and the files it leaves.
const std::string program = LVLTOOL_PROGRAM;

// The program path is put in front as the first argument, so callers pass only what follows
// "lvltool" on a command line.
RunResult lvltool(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    return runProgram(args);
}

// A level whose cells differ from their neighbours, with a few objects.
Bytes levelBytes(int seed = 0, LevelForm form = LevelForm::Raw) {
    auto grid = std::make_unique<LevelGrid>();
    for (int i = 0; i < LevelCells; ++i)
        grid->cells[i] = static_cast<CellCode>(((i * 7 + seed) % 383) << 5);
    // Every ninth column of row 40 gets code 0x3015, the value the short-level count below also
    // lists.
    for (int x = 3; x < 120; x += 9) setGridCell(*grid, x, 40, 0x3015);
    std::vector<std::uint8_t> bytes = levelFileBytes(*grid, form);
    return Bytes(bytes.begin(), bytes.end());
}

CellCode cellOf(const Bytes& raw, int x, int y) {
    // Cells are stored row by row, two bytes each, low byte first: with 128 columns, cell (7, 5)
    // starts at byte (5 × 128 + 7) × 2 = 1294.
    const int at = (y * LevelCols + x) * 2;
    return static_cast<CellCode>(raw[at] | raw[at + 1] << 8);
}

// Each test writes and lists relative names and expects "." to hold only its own files, so it
// relies on dir_ for an empty working directory.
class Lvltool : public ::testing::Test {
  protected:
    ScratchDir dir_;
};

TEST_F(Lvltool, HelpAndVersionGoToStandardOutput) {
    // Help is honoured alone, after a command, and after a command with some of its arguments.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--help"}, {"mirror", "--help"}, {"render", "x", "--help"}}) {
        RunResult r = lvltool(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output.rfind("Usage: lvltool ", 0), 0u) << r.output;
        EXPECT_EQ(r.errors, "");
    }
    RunResult version = lvltool({"--version"});
    EXPECT_EQ(version.status, 0);
    // The text is ORVANDEL_VERSION as the build defines it, here the default the program falls
    // back on.
    EXPECT_EQ(version.output, "lvltool (Orvandel) 2.0\n");
}

TEST_F(Lvltool, WrongUsesSayWhyOnStandardErrorAndChangeNothing) {
    const Bytes level = levelBytes();
    writeFile("L.KZ1", level);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Every case exits with 2 before any file is opened for writing, so none of them may create -o
    // or -d targets.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate", "L.KZ1"}, "unknown command 'frobnicate'"},
        {{"mirror"}, "missing arguments"},
        {{"count", "L.KZ1", "L.KZ1"}, "too many arguments"},
        {{"replace", "L.KZ1", "1180"}, "missing arguments"},
        {{"replace", "L.KZ1", "1180", "12345"}, "codes are 1 to 4 hex digits"},
        {{"replace", "L.KZ1", "0xg1", "0"}, "codes are 1 to 4 hex digits"},
        {{"replace", "L.KZ1", "0x", "0"}, "codes are 1 to 4 hex digits"},
        {{"change", "L.KZ1", "robots", "50"}, "the class is techbots"},
        {{"thin", "L.KZ1", "food", "55"}, "the percent is 10, 20"},
        {{"thicken", "L.KZ1", "food", "0"}, "the percent is 10, 20"},
        {{"scramble", "L.KZ1", "food", "110"}, "the percent is 10, 20"},
        {{"maze", "L.KZ1", "--seed", "4294967296"}, "the seed must be a whole number"},
        {{"maze", "L.KZ1", "--seed=-1"}, "the seed must be a whole number"},
        {{"maze", "L.KZ1", "--seed", "12abc"}, "the seed must be a whole number"},
        {{"maze", "L.KZ1", "--seed"}, "'--seed' needs a value"},
        {{"mirror", "L.KZ1", "--seed", "1"}, "'--seed' is not an option of mirror"},
        {{"count", "L.KZ1", "--packed"}, "'--packed' is not an option of count"},
        {{"mirror", "L.KZ1", "L.KZ1", "-o", "X"}, "-o takes one LEVEL"},
        {{"mirror", "L.KZ1", "-o", "X", "-d", "D"}, "-o and -d cannot go together"},
        {{"mirror", "L.KZ1", "--packed"}, "--packed goes with -o or -d"},
        {{"render", "L.KZ1"}, "missing arguments"},
        {{"render", "L.KZ1", "M.KZ1", "out.png"}, "too many arguments"},
    };
    for (const Case& c : cases) {
        RunResult r = lvltool(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.output, "") << c.message;
        // rfind at position 0 is a prefix test: the reason must be the first thing written.
        EXPECT_EQ(r.errors.rfind(std::string("lvltool: ") + c.message, 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find("\nUsage: lvltool "), std::string::npos) << r.errors;
    }
    // The level given to every case must be unchanged, and no output file, directory or temporary
    // file may remain.
    EXPECT_EQ(readFile("L.KZ1"), level);
    EXPECT_EQ(listDir("."), std::vector<std::string>{"L.KZ1"});
}

TEST_F(Lvltool, BadFilesAreNamedAndLeftAlone) {
    Bytes encodedShort = levelBytes(0, LevelForm::Encoded);
    // Half an encoded level still has its signature, so it is taken as encoded and fails only when
    // decoding falls short.
    encodedShort.resize(encodedShort.size() / 2);
    writeFile("short.kz1", Bytes(100, 0));
    writeFile("long.kz1", Bytes(LevelFileBytes + 1, 0));
    writeFile("short.pak", encodedShort);
    ::mkdir("folder", 0755);
    // Reading this FIFO must fail at once as not a regular file, or the test would hang waiting
    // for a writer.
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    const Bytes good = levelBytes();
    writeFile("good.kz1", good);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"count", "missing.kz1"}, "missing.kz1: cannot read: No such file or directory"},
        {{"count", "folder"}, "folder: cannot read: it is a directory"},
        // Never waits for a writer that is not coming.
        {{"count", "fifo"}, "fifo: cannot read: not a regular file"},
        {{"count", "/dev/zero"}, "/dev/zero: cannot read: not a regular file"},
        {{"mirror", "short.kz1"}, "short.kz1: not a level: 100 bytes, a level has 23040"},
        {{"diff", "good.kz1", "long.kz1"}, "long.kz1: not a level: 23041 bytes, a level has 23040"},
        {{"print", "short.pak"}, "short.pak: not a level: decodes to "},
        {{"mirror", "good.kz1", "-o", "folder"}, "folder: cannot write: it is a directory"},
        {{"mirror", "good.kz1", "-o", "nowhere/out.kz1"}, "nowhere/out.kz1: cannot write"},
        {{"render", "good.kz1", "out.png", "--tiles", "short.kz1"},
         "short.kz1: not a tile file: 100 bytes, at least 63650 expected"},
        {{"render", "good.kz1", "out.png", "--tiles", "missing.dat"},
         "missing.dat: cannot read: No such file or directory"},
    };
    for (const Case& c : cases) {
        RunResult r = lvltool(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.output, "") << c.message;
        EXPECT_EQ(r.errors.rfind("lvltool: " + c.message, 0), 0u) << r.errors;
        // Unlike a wrong use, a bad file gives just one line, with no usage text after it.
        EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << "one line: " << r.errors;
    }
    EXPECT_EQ(readFile("good.kz1"), good);
    EXPECT_EQ(readFile("short.kz1"), Bytes(100, 0));
    // The failed writes must leave no temporary files, and the failed renders no out.png.
    EXPECT_EQ(listDir("."), (std::vector<std::string>{"fifo", "folder", "good.kz1", "long.kz1",
                                                      "short.kz1", "short.pak"}));
}

TEST_F(Lvltool, ShortOkLoadsAnyLengthIntoAnEmptyGrid) {
    // With --short-ok the grid starts at code 0: bytes 0–1 give cell 0 = 0x2A80, bytes 2–3 give
    // cell 1 = 0x3015, the lone fifth byte gives cell 2 = 0x0001, and the other 11520 − 3 = 11517
    // cells stay 0.
    Bytes shortLevel = {0x80, 0x2A, 0x15, 0x30, 0x01};
    writeFile("short.kz1", shortLevel);
    RunResult count = lvltool({"count", "--short-ok", "short.kz1"});
    EXPECT_EQ(count.status, 0) << count.errors;
    // The odd last byte sets the low half of a cell that was 0.
    EXPECT_EQ(count.output, "0000 11517\n0001 1\n2A80 1\n3015 1\n");

    Bytes longLevel = levelBytes();
    longLevel.insert(longLevel.end(), 5000, 0xEE);
    writeFile("long.kz1", longLevel);
    // The 5000 extra bytes are ignored, and the mirrored level written back in place is a whole
    // raw level.
    ASSERT_EQ(lvltool({"mirror", "long.kz1", "--short-ok"}).status, 0);
    EXPECT_EQ(readFile("long.kz1").size(), 23040u) << "written back as a whole level";
}

TEST_F(Lvltool, DiffAndCountLines) {
    Bytes a = levelBytes(), b = a;
    // XOR with 0x20 changes the low byte of cell (7, 5), and the next line sets the high byte of
    // cell (127, 89), so each cell's code differs from a's.
    b[(5 * LevelCols + 7) * 2] ^= 0x20;       // cell (7, 5)
    b[(89 * LevelCols + 127) * 2 + 1] = 0xAB; // cell (127, 89)
    writeFile("a.kz1", a);
    writeFile("b.kz1", b);
    RunResult same = lvltool({"diff", "a.kz1", "a.kz1"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");
    RunResult differ = lvltool({"diff", "a.kz1", "b.kz1"});
    EXPECT_EQ(differ.status, 1);
    char expected[100];
    // Differences are listed row by row, left to right, so (7, 5) comes before (127, 89), and the
    // exit status is 1.
    std::snprintf(expected, sizeof expected, "7,5: %04X -> %04X\n127,89: %04X -> %04X\n",
                  cellOf(a, 7, 5), cellOf(b, 7, 5), cellOf(a, 127, 89), cellOf(b, 127, 89));
    EXPECT_EQ(differ.output, expected);

    Bytes mostly(LevelFileBytes, 0);
    // Byte 401 is the high byte of cell 200, giving 0x3000, so count sees 11518 zeros, one 0x00FF
    // and one 0x3000, sorted by code.
    mostly[0] = 0xFF; // cell 0 is 0x00FF
    mostly[2 * 200 + 1] = 0x30;
    writeFile("c.kz1", mostly);
    EXPECT_EQ(lvltool({"count", "c.kz1"}).output, "0000 11518\n00FF 1\n3000 1\n");
}

TEST_F(Lvltool, ChangedLevelsKeepTheirFormOrTakeTheOneAskedFor) {
    const Bytes raw = levelBytes();
    writeFile("raw.kz1", raw);
    // The encoded copy is lvlpack's own, so the form is checked against it.
    ASSERT_EQ(runProgram({LVLPACK_PROGRAM, "raw.kz1", "packed.pak"}).status, 0);

    // The mirrored raw file is the reference, and lvlpack's encoding of it is the reference for
    // the encoded outputs.
    ASSERT_EQ(lvltool({"mirror", "raw.kz1", "-o", "mirrored.kz1"}).status, 0);
    const Bytes mirrored = readFile("mirrored.kz1");
    ASSERT_EQ(mirrored.size(), 23040u);
    ASSERT_NE(mirrored, raw);
    ASSERT_EQ(runProgram({LVLPACK_PROGRAM, "mirrored.kz1", "mirrored.pak"}).status, 0);

    // In place, an encoded file is written back encoded, with the bytes lvlpack would produce.
    ASSERT_EQ(lvltool({"mirror", "packed.pak"}).status, 0);
    EXPECT_EQ(readFile("packed.pak"), readFile("mirrored.pak")) << "encoded stays encoded";
    ASSERT_EQ(lvltool({"mirror", "--packed", "raw.kz1", "-o", "out.pak"}).status, 0);
    EXPECT_EQ(readFile("out.pak"), readFile("mirrored.pak"));
    ASSERT_EQ(lvltool({"mirror", "raw.kz1"}).status, 0);
    EXPECT_EQ(readFile("raw.kz1"), mirrored) << "raw stays raw";
    ::chmod("raw.kz1", 0640);
    // Codes are read as hex both with and without the 0x prefix.
    ASSERT_EQ(lvltool({"replace", "raw.kz1", "0x3015", "3016"}).status, 0);
    struct stat st;
    ASSERT_EQ(::stat("raw.kz1", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a level changed in place keeps its rights";
}

TEST_F(Lvltool, SeveralLevelsGoOnPastAFailureAndCountTheirSeeds) {
    writeFile("A.KZ1", levelBytes(1));
    writeFile("B.KZ2", levelBytes(2));
    writeFile("C.KZ3", levelBytes(3));
    writeFile("bad.kz1", Bytes(3, 0));
    // Options before and after the names; the directory is made with its parents.
    RunResult r = lvltool({"change", "--seed", "7", "A.KZ1", "bad.kz1", "B.KZ2", "-d", "out/deep",
                           "--seed=4294967295", "C.KZ3", "everything", "100"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors.rfind("lvltool: bad.kz1: not a level", 0), 0u) << r.errors;
    EXPECT_EQ(listDir("out/deep"), (std::vector<std::string>{"A.KZ1", "B.KZ2", "C.KZ3"}));
    // The k-th file named gets N + k, modulo 2^32, whatever became of the others.
    const std::pair<const char*, const char*> seeds[] = {
        {"A.KZ1", "4294967295"}, {"B.KZ2", "1"}, {"C.KZ3", "2"}};
    // Each level changed alone with its counted seed must match what the run over several levels
    // wrote for it.
    for (auto [name, seed] : seeds) {
        ASSERT_EQ(
            lvltool({"change", name, "everything", "100", "--seed", seed, "-o", "one"}).status, 0);
        EXPECT_EQ(readFile(std::string("out/deep/") + name), readFile("one")) << name;
    }
    EXPECT_EQ(readFile("A.KZ1"), levelBytes(1)) << "-d leaves the levels themselves alone";

    // Pictures are named after the whole file name; a name met twice is refused.
    ::mkdir("sub", 0755);
    writeFile("sub/A.KZ1", levelBytes(4));
    // A regular orvandel.dat in the working directory is the tile file render finds by default.
    writeFile("orvandel.dat", Bytes(63650, 0x11));
    // sub/A.KZ1 maps to pics/A.KZ1.png, the name A.KZ1 already took, so it is refused while the
    // other pictures are still written.
    RunResult pictures = lvltool({"render", "A.KZ1", "B.KZ2", "sub/A.KZ1", "-d", "pics"});
    EXPECT_EQ(pictures.status, 2);
    EXPECT_NE(pictures.errors.find("sub/A.KZ1: pics/A.KZ1.png was already written"),
              std::string::npos)
        << pictures.errors;
    EXPECT_EQ(listDir("pics"), (std::vector<std::string>{"A.KZ1.png", "B.KZ2.png"}));
}

TEST_F(Lvltool, PrintAsTextForATerminal) {
    Bytes raw(LevelFileBytes, 0);
    raw[0] = 0x00, raw[1] = 0x30; // (0, 0) an object: the square block
    raw[2] = 0x80, raw[3] = 0x2A; // (1, 0) rock: the dark shade
    writeFile("tiny.kz1", raw);
    // The printer strings come from the settings file: ESC @ before the print and "END" after it.
    writeText("orvandel.cfg", "PrinterStart=\x1B@\nPrinterEnd=END\n");
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); // 2023-11-14 22:13:20 UTC
    RunResult bytes = lvltool({"print", "tiny.kz1"});
    RunResult text = lvltool({"print", "--text", "tiny.kz1"});
    ::unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(bytes.status, 0) << bytes.errors;
    const std::string heading = "Orvandel 2.0 Map Print  -  TINY.KZ1  -  11/14/2023 22:13";
    // The print opens with PrinterStart, then CR LF, the heading with the upper-cased file name
    // and the UTC time, and two more CR LFs.
    EXPECT_EQ(bytes.output.substr(0, 2 + 2 + heading.size() + 4),
              "\x1B@\r\n" + heading + "\r\n\r\n");
    // The print ends with CR LF, a form feed, then PrinterEnd.
    EXPECT_EQ(bytes.output.substr(bytes.output.size() - 6), "\r\n\fEND");
    ASSERT_EQ(text.status, 0) << text.errors;
    // Row 0 in text form: the object's glyph, the rock's shade, then spaces for the 126 cells of
    // code 0.
    const std::string row0 = "\u25A0\u2593" + std::string(126, ' ') + "\n";
    // With empty printer strings the text starts with the empty line the print puts before its
    // heading.
    EXPECT_EQ(text.output.substr(0, 1 + heading.size() + 2 + row0.size()),
              "\n" + heading + "\n\n" + row0);
    // The text has no CR, form feed or escape: CR LF becomes LF and the form feed is dropped.
    EXPECT_EQ(text.output.find_first_of("\r\f\x1B"), std::string::npos);
    // With the form feed gone, the text ends with a full 128-column line of spaces and its LF.
    EXPECT_EQ(text.output.substr(text.output.size() - 129), std::string(128, ' ') + "\n");
}

} // namespace
