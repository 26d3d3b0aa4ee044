#include "picback/pcx_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/test_files.h"

namespace {

// A 16-colour header with Xmin = Ymin = 0; the version and encoding bytes are
// filled in the way paint programs write them though the loader ignores them.
Bytes pcxHeader(int bytesPerLine, int ymin, int ymax) {
    Bytes h(PcxHeaderBytes, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 1;
    h[6] = ymin & 0xFF;
    h[7] = (ymin >> 8) & 0xFF;
    h[10] = ymax & 0xFF;
    h[11] = (ymax >> 8) & 0xFF;
    h[65] = 4;
    h[66] = bytesPerLine & 0xFF;
    h[67] = (bytesPerLine >> 8) & 0xFF;
    return h;
}

Bytes pcxFile(Bytes header, const Bytes& data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

// The first `count` bytes of one plane's line.
Bytes frameBytes(const Frame& frame, int plane, int line, int count) {
    const std::uint8_t* start = frame.planes[plane][line];
    return Bytes(start, start + count);
}

bool frameLineIsClear(const Frame& frame, int line) {
    for (int p = 0; p < FramePlanes; ++p)
        if (frameBytes(frame, p, line, FrameLineBytes) != Bytes(FrameLineBytes, 0)) return false;
    return true;
}

class PcxLoader : public ::testing::Test {
  protected:
    int load(const Bytes& file) {
        writeFile("in.pcx", file);
        clearFrame(frame);
        return loadPcxPicture("IN.PCX", frame);
    }
    ScratchDir dir;
    Frame frame;
};

} // namespace

TEST_F(PcxLoader, HeaderTest) {
    struct Case {
        const char* what;
        int offset;
        Bytes bytes; // put over the header at offset
        int expected;
    };
    const Case cases[] = {
        {"16-colour picture", 0, {}, 0},
        {"version and encoding are not looked at", 1, {0, 0}, 0},
        {"manufacturer 11", 0, {11}, 1},
        {"8 bits per pixel", 3, {8}, 1},
        {"2 bits per pixel", 3, {2}, 1},
        {"1 plane", 65, {1}, 1},
        {"3 planes", 65, {3}, 1},
        {"no bytes per line", 66, {0, 0}, 1},
        {"negative bytes per line", 66, {0xFE, 0xFF}, 1},
        {"most negative bytes per line", 66, {0x00, 0x80}, 1},
        {"largest bytes per line", 66, {0xFF, 0x7F}, 0},
    };
    for (const Case& c : cases) {
        Bytes header = pcxHeader(2, 0, 3);
        std::copy(c.bytes.begin(), c.bytes.end(), header.begin() + c.offset);
        EXPECT_EQ(load(pcxFile(header, Bytes(64, 0x01))), c.expected) << c.what;
    }
}

TEST_F(PcxLoader, RefusesShortHeadersAndWhatIsNoFile) {
    Bytes header = pcxHeader(2, 0, 0);
    // Missing header bytes count as 0: without the plane count (offset 65)
    // or the bytes per line (66) there is no picture.
    EXPECT_EQ(load(Bytes(header.begin(), header.begin() + 65)), 1);
    EXPECT_EQ(load(Bytes(header.begin(), header.begin() + 66)), 1);
    EXPECT_EQ(load({}), 1);

    clearFrame(frame);
    EXPECT_EQ(loadPcxPicture("missing.pcx", frame), 1);
    std::filesystem::create_directory("folder.pcx");
    EXPECT_EQ(loadPcxPicture("folder.pcx", frame), 1);
}

TEST_F(PcxLoader, RunsCrossPlanesButNeverLines) {
    // Three bytes per plane, three lines.
    const Bytes data = {// line 0: a run of 4 goes on from plane 0 into plane 1
                        0x01, 0xC4, 0x22, 0x03, 0xC6, 0x44,
                        // line 1: the last run is 2 bytes too long; they are dropped
                        0xC3, 0x11, 0xC3, 0x12, 0xC3, 0x13, 0xC5, 0x14,
                        // line 2 starts with a fresh byte; a run of 0 stores nothing; a
                        // run marker can carry any value, 0xC0 and up included
                        0x15, 0xC0, 0x99, 0xC2, 0xF0, 0xC1, 0xC1, 0xC2, 0x16, 0xC6, 0x17};
    ASSERT_EQ(load(pcxFile(pcxHeader(3, 0, 2), data)), 0);

    const Bytes expected[3][4] = {
        {{0x01, 0x22, 0x22}, {0x22, 0x22, 0x03}, {0x44, 0x44, 0x44}, {0x44, 0x44, 0x44}},
        {{0x11, 0x11, 0x11}, {0x12, 0x12, 0x12}, {0x13, 0x13, 0x13}, {0x14, 0x14, 0x14}},
        {{0x15, 0xF0, 0xF0}, {0xC1, 0x16, 0x16}, {0x17, 0x17, 0x17}, {0x17, 0x17, 0x17}},
    };
    for (int y = 0; y < 3; ++y)
        for (int p = 0; p < FramePlanes; ++p) {
            Bytes want = expected[y][p];
            want.push_back(0); // the byte after the line's end stays untouched
            EXPECT_EQ(frameBytes(frame, p, y, 4), want) << "line " << y << " plane " << p;
        }
    EXPECT_TRUE(frameLineIsClear(frame, 3));
}

TEST_F(PcxLoader, BytesPastTheFrameAreCountedNotStored) {
    // 30 bytes per plane: positions 26 to 29 have no place in the frame but
    // still count towards the plane switch.
    Bytes data;
    for (int i = 1; i <= 30; ++i) data.push_back(static_cast<std::uint8_t>(i));
    for (std::uint8_t b : {0xDE, 0x40, 0xFF, 0x07}) data.push_back(b);
    ASSERT_EQ(load(pcxFile(pcxHeader(30, 0, 0), data)), 0);

    Bytes plane0;
    for (int i = 1; i <= FrameLineBytes; ++i) plane0.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(frameBytes(frame, 0, 0, FrameLineBytes), plane0);
    EXPECT_EQ(frameBytes(frame, 1, 0, FrameLineBytes), Bytes(FrameLineBytes, 0x40));
    EXPECT_EQ(frameBytes(frame, 2, 0, FrameLineBytes), Bytes(FrameLineBytes, 0x07));
    EXPECT_EQ(frameBytes(frame, 3, 0, FrameLineBytes), Bytes(FrameLineBytes, 0x07));
}

TEST_F(PcxLoader, ReadsPastTheEndGiveColour15) {
    // One literal byte, then the file ends: every later read is 0xFF, a run
    // of 63 bytes of 0xFF, up to the last line the header asks for.
    ASSERT_EQ(load(pcxFile(pcxHeader(2, 0, 2), {0x01})), 0);
    EXPECT_EQ(frameBytes(frame, 0, 0, 3), (Bytes{0x01, 0xFF, 0x00}));
    for (int y = 0; y < 3; ++y)
        for (int p = 0; p < FramePlanes; ++p)
            if (y > 0 || p > 0) {
                EXPECT_EQ(frameBytes(frame, p, y, 3), (Bytes{0xFF, 0xFF, 0x00}));
            }
    EXPECT_TRUE(frameLineIsClear(frame, 3));

    // A header cut short just after the low byte of bytes-per-line is judged
    // by what it has, and the picture comes out all colour 15.
    Bytes cut = pcxHeader(2, 0, 0);
    cut.resize(67);
    ASSERT_EQ(load(cut), 0);
    for (int p = 0; p < FramePlanes; ++p)
        EXPECT_EQ(frameBytes(frame, p, 0, 3), (Bytes{0xFF, 0xFF, 0x00}));
}

TEST_F(PcxLoader, LineCountWrapsAtSixteenBits) {
    struct Case {
        std::int16_t ymin, ymax;
        int lines;
    };
    const Case cases[] = {
        {0, 0, 1},          {0, 199, 160}, {7, 11, 5},     {-20, 139, 160}, {-32768, -32609, 160},
        {5, 4, 0},          {5, 2, 0},     {100, -100, 0}, {-1, 32767, 0},  {-32768, 32767, 0},
        {32767, -32768, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pcxLineCount(c.ymin, c.ymax), c.lines) << c.ymin << ".." << c.ymax;
}

TEST_F(PcxLoader, PictureLinesStartAtFrameLineZero) {
    // Ymin 7 to Ymax 8: two lines, into frame lines 0 and 1.
    ASSERT_EQ(load(pcxFile(pcxHeader(1, 7, 8), Bytes(8, 0x21))), 0);
    for (int y = 0; y < 2; ++y)
        for (int p = 0; p < FramePlanes; ++p) EXPECT_EQ(frame.planes[p][y][0], 0x21);
    EXPECT_TRUE(frameLineIsClear(frame, 2));

    // Ymax below Ymin: no line at all, yet the picture is accepted.
    ASSERT_EQ(load(pcxFile(pcxHeader(1, 8, 7), Bytes(8, 0x21))), 0);
    for (int y = 0; y < FrameLines; ++y) EXPECT_TRUE(frameLineIsClear(frame, y));
}
