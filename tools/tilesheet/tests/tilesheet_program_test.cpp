/*
 * Runs the built tilesheet program as a separate process on files it writes itself. The first test
 * converts a varied tile file to a sheet and back and expects the same bytes; it also checks where
 * one picture sits on the sheet and that writing the sheet twice gives identical files. The second
 * test feeds bad commands and bad files. Each must exit with status 1, print the error prefix, a
 * specific reason and the usage text, and leave output files untouched.
 */
#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "tools/tilesheet/png_image.h"
#include "tools/tilesheet/tile_records.h"
#include "tools/tilesheet/tile_sheet.h"

namespace {

const std::string program = TILESHEET_PROGRAM;

// Every picture different and every colour at every bit position somewhere.
Bytes variedTileFile() {
    std::vector<TilePicture> pictures(TileFileCount);
    unsigned state = 12345;
    for (auto& p : pictures)
        for (auto& pixel : p.pixels) {
            // A fixed seed and linear congruential step (wrapping modulo 2^32) make the file the
            // same on every run; bits 16..19 give the colour.
            state = state * 1103515245u + 12345u;
            pixel = (state >> 16) & 15;
        }
    auto bytes = encodeTileFile(pictures);
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

TEST(TilesheetProgram, DatToPngToDatIsByteIdentical) {
    ScratchDir dir;
    Bytes dat = variedTileFile();
    writeFile("orig.dat", dat);
    ASSERT_EQ(runProgram({program, "to-png", "orig.dat", "sheet.png"}).status, 0);
    ASSERT_EQ(runProgram({program, "to-dat", "sheet.png", "back.dat"}).status, 0);
    EXPECT_EQ(readFile("back.dat"), dat);

    // The sheet is the documented layout: picture 26 is column 1, row 1.
    IndexedImage sheet;
    std::string error;
    Bytes png = readFile("sheet.png");
    ASSERT_EQ(decodeEgaPng(std::vector<std::uint8_t>(png.begin(), png.end()), sheet, error), 0);
    ASSERT_EQ(sheet.width, 400);
    ASSERT_EQ(sheet.height, 304);
    TilePicture p26;
    // Picture 26 is 1 × 25 + 1, so on a sheet 25 tiles wide it sits in column 1, row 1, at pixel
    // (16, 16).
    ASSERT_EQ(decodeTileRecord(dat.data() + 26 * TileRecordBytes, p26), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(sheet.pixels[(16 + y) * 400 + 16 + x], p26.at(x, y));

    // Writing the sheet again gives the same bytes: nothing time-dependent.
    ASSERT_EQ(runProgram({program, "to-png", "back.dat", "again.png"}).status, 0);
    EXPECT_EQ(readFile("again.png"), png);
}

TEST(TilesheetProgram, WrongUseAndBadInputAreReported) {
    ScratchDir dir;
    Bytes dat = variedTileFile();
    writeFile("good.dat", dat);
    // One byte short of the full 63650, so the reason names 63649 bytes.
    writeFile("short.dat", Bytes(dat.begin(), dat.end() - 1));
    Bytes badHeader = dat;
    // Byte 134 × 7 starts record 7, so this puts 31 where its first size word needs 15.
    badHeader[134 * 7] = 31;
    writeFile("badhead.dat", badHeader);
    std::vector<std::uint8_t> png;
    std::string error;
    // 288 is 18 tile rows, one fewer than the 19 a sheet needs.
    encodeEgaPng(IndexedImage{400, 288, std::vector<std::uint8_t>(400 * 288)}, png, error);
    writeFile("small.png", Bytes(png.begin(), png.end()));
    writeText("text.png", "hello");
    // Used as the output of the failing to-dat cases; its contents are compared after the loop.
    writeText("keep.dat", "old contents");

    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "Give a command"},
        {{"to-dat", "small.png"}, "Give a command"},
        {{"convert", "good.dat", "x.png"}, "Unknown command \"convert\""},
        {{"to-png", "missing.dat", "x.png"}, "cannot open missing.dat"},
        {{"to-png", "short.dat", "x.png"}, "63649 bytes"},
        {{"to-png", "badhead.dat", "x.png"}, "record 7 is not a 16 x 16 picture"},
        {{"to-dat", "small.png", "keep.dat"}, "400 x 288 pixels; it must be 400 x 304"},
        {{"to-dat", "text.png", "keep.dat"}, "not a PNG"},
        {{"to-png", "good.dat", "nodir/x.png"}, "cannot create nodir/x.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        RunResult r = runProgram(argv);
        EXPECT_EQ(r.status, 1) << r.output;
        // rfind from position 0 returning 0 means the output starts with the prefix.
        EXPECT_EQ(r.output.rfind("ERROR.  ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << r.output;
    }
    EXPECT_EQ(readFile("keep.dat"),
              Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
    // Several failing to-png cases named x.png as their output, and none of them may create it.
    EXPECT_FALSE(fileExists("x.png"));
}
