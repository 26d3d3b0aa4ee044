// The picback program as users run it, on pictures made by netpbm's
// ppmtopcx. What each conversion must give is worked out from the pixels as
// netpbm's own pcxtoppm reads them back, so these tests do not merely agree
// with our decoder.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

// Every refusal message starts with these two usage lines and ends with a blank line. The tests
// expect it on the program's output, with exit status 0 all the same.
const std::string usageHead = "PICBACK - A Orvandel utility.\n"
                              "Usage:  PICBACK <infilename.pcx> <outfilename.kz?>\n";
const std::string wrongArguments =
    usageHead + "ERROR.  Wrong number of command line arguments.\n\n";
const std::string cannotRead = usageHead + "ERROR.  Cannot read input file (Invalid PCX?).\n\n";
const std::string cannotWrite = usageHead + "ERROR.  Cannot write output file.\n\n";

// Turns expected text into the byte vector that readFile returns, so file contents compare
// directly.
Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string toolPath(const std::string& name) {
    // Looks through each PATH directory in order, or /usr/bin and then /bin when PATH is unset.
    // Empty entries are skipped.
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(path, dir, ':'))
        if (!dir.empty() && fs::exists(dir + "/" + name)) return dir + "/" + name;
    // A missing tool marks the test failed but still returns the bare name, so the run that
    // follows fails on its own.
    ADD_FAILURE() << name << " not found; tools/setup.sh installs netpbm";
    return name;
}

// Runs the built program with the given arguments and passes the file size limit through to
// runProgram.
RunResult picback(const std::vector<std::string>& args, long maxFileBytes = 0) {
    std::vector<std::string> argv{PICBACK_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, maxFileBytes);
}

using Rgb = std::array<std::uint8_t, 3>;

// Sixteen distinct colours of our own choosing; index i of the PCX palette.
Rgb paletteColour(int i) {
    // The red part, i * 17, runs 0, 17, …, 255 for i from 0 to 15, so no two indices share a
    // colour and decodeWithNetpbm can map each pixel back to one index. For example, index 15 is
    // (255, 60, 41).
    return {static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 13),
            static_cast<std::uint8_t>((i * 71) % 256)};
}

// A picture as colour indices, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> index;
    // Row-major order: pixel (3, 2) of a 10-wide picture is entry 23.
    int at(int x, int y) const { return index[y * width + x]; }
};

// Broad bands that become runs, with rows of noise that do not.
Picture makePicture(int width, int height, int colours) {
    Picture p{width, height, {}};
    // The seed depends on the size, so each case gets different noise. It advances once per pixel,
    // band pixels included.
    unsigned seed = 12345u + width * 7u + height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Bands change colour every 11 columns and every 5 rows. With 16 colours, pixel (23,
            // 7) takes (2 + 1) % 16 = 3.
            int band = (x / 11 + y / 5) % colours;
            // Every fourth row, starting at row 1, takes the generator's upper bits, which seldom
            // repeat long enough to form runs.
            p.index.push_back(
                static_cast<std::uint8_t>(y % 4 == 1 ? (seed >> 16) % colours : band));
        }
    return p;
}

std::string ppmBytes(const Picture& p) {
    // Binary PPM: the text header with maximum value 255, then three bytes per pixel, the palette
    // colour of its index.
    std::string out = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    for (std::uint8_t i : p.index)
        for (std::uint8_t c : paletteColour(i)) out.push_back(static_cast<char>(c));
    return out;
}

// ppmtopcx with the given options; the PCX file's palette is ours in order.
void makePcx(const Picture& picture, const std::vector<std::string>& options,
             const std::string& pcxPath) {
    // A 16 × 1 strip holding indices 0 to 15. Written as palette.ppm, it makes
    // -palette=palette.ppm put the colours into the PCX palette in index order.
    Picture palette{16, 1, {}};
    for (int i = 0; i < 16; ++i) palette.index.push_back(static_cast<std::uint8_t>(i));
    writeText("palette.ppm", ppmBytes(palette));
    writeText("picture.ppm", ppmBytes(picture));
    std::vector<std::string> argv{toolPath("ppmtopcx"), "-quiet"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("picture.ppm");
    RunResult made = runProgram(argv);
    // ASSERT returns from this void function at once, so when ppmtopcx fails no PCX file is
    // written.
    ASSERT_EQ(made.status, 0) << "ppmtopcx failed";
    writeText(pcxPath, made.output);
}

// The picture in a PCX file as pcxtoppm decodes it, colours turned back into
// palette indices.
Picture decodeWithNetpbm(const std::string& pcxPath) {
    RunResult decoded = runProgram({toolPath("pcxtoppm"), "-quiet", pcxPath});
    EXPECT_EQ(decoded.status, 0) << "pcxtoppm failed";
    std::istringstream in(decoded.output);
    std::string magic;
    int maxValue = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> maxValue;
    // Skips the single whitespace byte that ends a P6 header, just before the raw pixels.
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maxValue, 255);
    for (int i = 0; i < p.width * p.height; ++i) {
        Rgb rgb;
        for (auto& c : rgb) c = static_cast<std::uint8_t>(in.get());
        int found = -1;
        for (int k = 0; k < 16 && found < 0; ++k)
            if (paletteColour(k) == rgb) found = k;
        EXPECT_GE(found, 0) << "pixel " << i << " has a colour outside the palette";
        // A pixel outside the palette has already failed the expectation. It is stored as 0 so the
        // loop goes on and the picture keeps its size.
        p.index.push_back(static_cast<std::uint8_t>(found < 0 ? 0 : found));
    }
    return p;
}

// The backdrop file for a picture, built pixel by pixel: the top-left
// 208 × 160 pixels in tiles of 16 × 16, pixels outside the picture colour 0.
Bytes expectedBackdrop(const Picture& p) {
    // Four leading bytes, then 13 × 10 tiles of 160 bytes. The size, 20803, stops one byte short
    // of 4 + 20800, leaving out the unused fifth byte of the very last group.
    Bytes file(20803, 0);
    // Of the leading bytes, only the fourth is non-zero, which TopLeftColour15SetsTheFirstGroup
    // also checks.
    file[3] = 0xFF;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 208; ++x) {
            // Pixels beyond the picture's right or bottom edge count as colour 0, and a larger
            // picture is cut to its top-left 208 × 160.
            int colour = x < p.width && y < p.height ? p.at(x, y) : 0;
            int tile = (y / 16) * 13 + x / 16;
            // Each tile row takes 10 bytes: two groups of 5, one for the left eight pixels and one
            // for the right eight, each made of four plane bytes and a zero. Example: pixel (200,
            // 150) lies in tile 9 * 13 + 12 = 129, in group 4 + 20640 + 60 + 5 = 20709, at bit
            // 0x80.
            int group = 4 + tile * 160 + (y % 16) * 10 + ((x % 16) / 8) * 5;
            // Plane n holds bit n of the colour index, and the leftmost pixel of a group is bit
            // 0x80.
            for (int plane = 0; plane < 4; ++plane)
                if (colour >> plane & 1) file[group + plane] |= 0x80 >> (x % 8);
        }
    return file;
}

} // namespace

TEST(PicbackProgram, ConvertsPicturesOfAnySize) {
    struct Case {
        int width, height;
        int ypos; // where the picture says it sits; it never moves the lines
    };
    // The sizes cover larger than a backdrop, exactly its size, one pixel over each way, smaller,
    // and a single pixel.
    const Case cases[] = {
        {320, 200, 0}, {208, 160, 0}, {209, 161, 0}, {100, 37, 0},
        {13, 5, 7},    {1, 1, 0},     {57, 175, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ScratchDir dir;
        Picture picture = makePicture(c.width, c.height, 16);
        makePcx(picture, {"-planes=4", "-palette=palette.ppm", "-ypos=" + std::to_string(c.ypos)},
                "in.pcx");
        // The expectation is built from pcxtoppm's reading, first checked against the generated
        // picture, so a ppmtopcx quirk fails here rather than as a picback fault.
        Picture decoded = decodeWithNetpbm("in.pcx");
        ASSERT_EQ(decoded.index, picture.index) << "netpbm did not keep the picture";

        RunResult run = picback({"in.pcx", "OUT.KZ1"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        Bytes out = readFile("OUT.KZ1");
        Bytes expected = expectedBackdrop(decoded);
        ASSERT_EQ(out.size(), expected.size());
        // Compares byte by byte, so a mismatch reports its first offset.
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], expected[i]) << "first difference at offset " << i;
    }
}

TEST(PicbackProgram, TopLeftColour15SetsTheFirstGroup) {
    ScratchDir dir;
    // Only the first pixel is colour 15, so each of the first group's four plane bytes gets bit
    // 0x80 and its fifth byte stays 0.
    Picture picture{8, 1, {15, 0, 0, 0, 0, 0, 0, 0}};
    makePcx(picture, {"-planes=4", "-palette=palette.ppm"}, "corner.pcx");
    ASSERT_EQ(picback({"corner.pcx", "corner.kz1"}).output, "");
    Bytes out = readFile("corner.kz1");
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 9),
              (Bytes{0, 0, 0, 0xFF, 0x80, 0x80, 0x80, 0x80, 0}));
}

TEST(PicbackProgram, RefusesOtherKindsOfPcx) {
    struct Case {
        const char* what;
        int colours;
        std::vector<std::string> options;
    };
    // Each case is a PCX that is not 16 colours in 4 planes.
    const Case cases[] = {
        {"2 colours, 1 plane", 2, {}},      {"256-colour form", 16, {"-8bit"}},
        {"packed pixels", 16, {"-packed"}}, {"true colour", 16, {"-24bit"}},
        {"3 planes", 8, {"-planes=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        makePcx(makePicture(40, 20, c.colours), c.options, "in.pcx");
        // An existing output must survive a refused input, and a new name must not be created.
        writeText("KEEP.KZ1", "older backdrop");
        for (const char* output : {"NEW.KZ1", "KEEP.KZ1"}) {
            RunResult run = picback({"in.pcx", output});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, cannotRead);
        }
        // No new output file, and no temporary file left beside it.
        EXPECT_EQ(listDir("."),
                  (std::vector<std::string>{"KEEP.KZ1", "in.pcx", "palette.ppm", "picture.ppm"}));
        EXPECT_EQ(readFile("KEEP.KZ1"), textBytes("older backdrop"));
    }
}

TEST(PicbackProgram, RefusesWhatCannotBeRead) {
    ScratchDir dir;
    fs::create_directory("folder.pcx");
    // A directory with a .pcx name and an empty file must be refused just like a missing file.
    writeText("empty.pcx", "");
    for (const char* input : {"missing.pcx", "folder.pcx", "empty.pcx"}) {
        RunResult run = picback({input, "out.kz1"});
        EXPECT_EQ(run.status, 0) << input;
        EXPECT_EQ(run.output, cannotRead) << input;
    }
    EXPECT_FALSE(fileExists("out.kz1"));
}

TEST(PicbackProgram, WantsExactlyTwoNames) {
    ScratchDir dir;
    makePcx(makePicture(16, 16, 16), {"-planes=4", "-palette=palette.ppm"}, "in.pcx");
    // Zero, one and three arguments.
    const std::vector<std::string> argumentLists[] = {
        {}, {"in.pcx"}, {"in.pcx", "out.kz1", "extra"}};
    for (const auto& args : argumentLists) {
        RunResult run = picback(args);
        EXPECT_EQ(run.status, 0) << args.size() << " arguments";
        EXPECT_EQ(run.output, wrongArguments) << args.size() << " arguments";
    }
    EXPECT_FALSE(fileExists("out.kz1"));
}

TEST(PicbackProgram, FailedWriteIsReportedAndLeavesTheOldFile) {
    ScratchDir dir;
    makePcx(makePicture(64, 48, 16), {"-planes=4", "-palette=palette.ppm"}, "in.pcx");
    writeText("BACK.KZ1", "older backdrop");
    // The listing before the failures, to show afterwards that no file, temporaries included, was
    // added.
    std::vector<std::string> before = listDir(".");

    // The file size limit stands for a full disk: the write comes up short.
    for (const char* output : {"BACK.KZ1", "NEW.KZ1"}) {
        // The 10000-byte limit is below the 20803 bytes of a backdrop, so the write fails partway,
        // both over an existing file and for a new one.
        RunResult run = picback({"in.pcx", output}, 10000);
        EXPECT_EQ(run.status, 0) << output;
        EXPECT_EQ(run.output, cannotWrite) << output;
    }
    // A missing directory fails before any bytes are written.
    RunResult run = picback({"in.pcx", "no such folder/NEW.KZ1"});
    EXPECT_EQ(run.output, cannotWrite);

    EXPECT_EQ(listDir("."), before);
    EXPECT_EQ(readFile("BACK.KZ1"), textBytes("older backdrop"));
}

TEST(PicbackProgram, LongNamesWithDirectories) {
    ScratchDir dir;
    fs::create_directories("Pictures For The Game/Backdrops Of Level One");
    fs::create_directories("Output Folder");
    Picture picture = makePicture(208, 160, 16);
    makePcx(picture, {"-planes=4", "-palette=palette.ppm"},
            "Pictures For The Game/Backdrops Of Level One/Sunset Over The Hills.pcx");
    // Any case, either separator, as the names are written under DOS.
    RunResult run =
        picback({"PICTURES FOR THE GAME\\backdrops of level one\\SUNSET OVER THE HILLS.PCX",
                 "output folder/The Backdrop For Level One.KZ1"});
    // The input is found despite case and backslashes. "output folder" resolves to the existing
    // Output Folder, and the new file keeps its name as written.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(readFile("Output Folder/The Backdrop For Level One.KZ1"), expectedBackdrop(picture));
}
