/*
 * Tests how the backdrop is cut and written. They check the fixed header and padding bytes, where
 * single frame bytes land in the file, and that an existing file is replaced whole. They also
 * check that failed or refused writes leave nothing new and nothing changed. Each file test works
 * inside its own ScratchDir.
 */
#include "picback/backdrop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tests/support/test_files.h"

// Every frame byte is 0xFF and the image is prefilled with 0x5A, so any byte the cutter skipped
// would show as 0x5A. The size 20803 is 4 + 130 × 160 − 1.
TEST(Backdrop, FixedBytesAroundTheTiles) {
    Frame frame;
    std::memset(&frame, 0xFF, sizeof frame);
    BackdropImage image;
    image.fill(0x5A);
    cutBackdropTiles(frame, image);
    EXPECT_EQ(image.size(), 20803u);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], 0);
    EXPECT_EQ(image[2], 0);
    EXPECT_EQ(image[3], 0xFF);
    // From offset 4 on, groups of four plane bytes and a zero.
    for (int i = 4; i < BackdropFileBytes; ++i)
        ASSERT_EQ(image[i], (i - 4) % 5 == 4 ? 0 : 0xFF) << "offset " << i;
}

TEST(Backdrop, EachFrameByteLandsInItsTile) {
    struct Case {
        int plane, line, byte;
        int offset;
    };
    const Case cases[] = {
        {0, 0, 0, 4}, // top-left 8 pixels, plane 0 first
        {3, 0, 0, 7},
        {0, 0, 1, 9},  // the right half of tile 0's top row
        {1, 1, 0, 15}, // tile 0's second row
        {0, 0, 2, 4 + 160},
        {0, 0, 25, 4 + 160 * 12 + 5}, // last tile of the top row
        {0, 16, 0, 4 + 160 * 13},     // second tile row
        {2, 17, 3, 4 + 160 * 14 + 10 + 5 + 2},
        {3, 159, 25, 20802}, // the last byte of the file
    };
    // Each case sets one byte to 0x81 in a cleared frame, so exactly one offset past the header
    // may be nonzero.
    for (const Case& c : cases) {
        Frame frame;
        clearFrame(frame);
        frame.planes[c.plane][c.line][c.byte] = 0x81;
        BackdropImage image;
        cutBackdropTiles(frame, image);
        for (int i = 4; i < BackdropFileBytes; ++i)
            ASSERT_EQ(image[i], i == c.offset ? 0x81 : 0)
                << "plane " << c.plane << " line " << c.line << " byte " << c.byte << ", offset "
                << i;
    }
}

TEST(Backdrop, WriteReplacesTheFileWhole) {
    ScratchDir dir;
    BackdropImage image;
    // i × 7 wraps modulo 256, so a shifted or cut-short write would not match.
    for (int i = 0; i < BackdropFileBytes; ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    writeText("BACK.KZ1", "old contents");
    // The lower-case name must replace the existing BACK.KZ1, leaving it as the only entry.
    ASSERT_EQ(writeBackdropFile("back.kz1", image), 0);
    EXPECT_EQ(readFile("BACK.KZ1"), Bytes(image.begin(), image.end()));
    EXPECT_EQ(listDir("."), std::vector<std::string>{"BACK.KZ1"});
}

// A directory named as the target and a path through a missing directory both return 1, with no
// file left anywhere.
TEST(Backdrop, WriteFailuresLeaveNothingBehind) {
    ScratchDir dir;
    BackdropImage image{};
    std::filesystem::create_directory("taken");
    EXPECT_EQ(writeBackdropFile("taken", image), 1);
    EXPECT_EQ(writeBackdropFile("nowhere/back.kz1", image), 1);
    EXPECT_EQ(listDir("."), std::vector<std::string>{"taken"});
    EXPECT_TRUE(listDir("taken").empty());
}

TEST(Backdrop, ReadOnlyFileIsNotReplaced) {
    // The superuser can write a 0444 file, so this refusal cannot be tested as root.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write anything";
    ScratchDir dir;
    writeText("BACK.KZ1", "older backdrop");
    ::chmod("BACK.KZ1", 0444);
    BackdropImage image{};
    EXPECT_EQ(writeBackdropFile("BACK.KZ1", image), 1);
    EXPECT_EQ(readFile("BACK.KZ1"),
              (Bytes{'o', 'l', 'd', 'e', 'r', ' ', 'b', 'a', 'c', 'k', 'd', 'r', 'o', 'p'}));
    EXPECT_EQ(listDir("."), std::vector<std::string>{"BACK.KZ1"});
}
