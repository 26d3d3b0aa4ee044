/*
 * Checks the block-driven fast codec against the plain model in the test helpers, using
 * hand-traced examples, a whole zero level, many lengths of three kinds of data, size bounds on
 * level-like data, and damaged or truncated streams. Each check runs the encoder and decoder in
 * several input and output block sizes, so a group of eight or a literal split across two calls
 * must decode as if it came in one piece.
 */
#include "codec/codec_core.h"

#include <gtest/gtest.h>

#include <random>

#include "codec/tests/codec_test_helpers.h"
#include "codec/tests/level_like_data.h"

namespace {

struct Example {
    const char* name;
    ByteVector decoded;
    ByteVector coded;
};

// Traced for "ten fives": the first three fives meet the new contexts (0,0), (5,0) and (5,5) and
// go out as literals, and the next five repeat (5,5) and are predicted, so the flag is 0x1F. The
// last two are predicted again, setting flag bits 0x80 and 0x40, which gives 0xC0.
const std::vector<Example> examples = {
    {"empty", {}, {}},
    {"one zero, predicted from the cleared table", {0x00}, {0x80}},
    {"eight zeros, one full group", ByteVector(8, 0x00), {0xFF}},
    {"three literals", {0x61, 0x62, 0x63}, {0x00, 0x61, 0x62, 0x63}},
    {"alternating pair",
     {0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62},
     {0x0F, 0x61, 0x62, 0x61, 0x62}},
    {"ten fives, short last group", ByteVector(10, 0x05), {0x1F, 0x05, 0x05, 0x05, 0xC0}},
    // (01, 00) and (00, 80) share one table entry.
    {"shared context entry", {0x00, 0x01, 0x41, 0x80, 0x00, 0x41}, {0x8C, 0x01, 0x41, 0x80}},
};

// Random bytes, a small alphabet, and level-like data: the three kinds take
// different paths through the codec.
ByteVector sampleData(int kind, std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    ByteVector data;
    if (kind == 2) {
        // Each level is 23040 bytes, and one more level than the size needs is built before
        // cutting to the size asked for.
        ByteVector level = levelLikeData(seed, static_cast<int>(size / 23040 + 1));
        return ByteVector(level.begin(), level.begin() + static_cast<long>(size));
    }
    for (std::size_t i = 0; i < size; ++i)
        data.push_back(static_cast<std::uint8_t>(kind == 0 ? random() : random() % 3 * 0x41));
    return data;
}

} // namespace

TEST(CodecCore, WorkedExamplesInAnyBlockSize) {
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(referenceEncode(e.decoded), e.coded);
        EXPECT_EQ(referenceDecode(e.coded), e.decoded);
        // Sizes 3 and 9 split the eight-byte groups unevenly, and an output room of 1 makes the
        // decoder stop after every byte.
        for (std::size_t block : {1, 2, 3, 8, 9, 64}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(encodeInBlocks(e.decoded, block), e.coded);
            EXPECT_EQ(decodeInBlocks(e.coded, block, 8), e.decoded);
            EXPECT_EQ(decodeInBlocks(e.coded, block, 1), e.decoded);
        }
    }
}

TEST(CodecCore, ZeroLevelIsOneFlagBytePerGroup) {
    ByteVector level(23040, 0);
    ByteVector coded = encodeInBlocks(level, 23040);
    // Every context stays (0, 0) and predicts zero, so each group of eight becomes a lone 0xFF
    // flag: 23040 / 8 = 2880.
    EXPECT_EQ(coded, ByteVector(2880, 0xFF));
    EXPECT_EQ(decodeInBlocks(coded, 4096, 65536), level);
}

TEST(CodecCore, AgreesWithPlainModelOnManyLengths) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 80; ++n) lengths.push_back(n);
    // Lengths 0 to 80 cover every remainder modulo 8, and the others sit just around 128, 4096 and
    // one level of 23040.
    for (std::size_t n : {127, 128, 129, 1000, 4095, 4097, 23039, 23040, 23041, 50000})
        lengths.push_back(n);
    for (int kind = 0; kind < 3; ++kind) {
        for (std::size_t n : lengths) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", length " << n);
            ByteVector data = sampleData(kind, n, static_cast<unsigned>(n * 3 + kind));
            ByteVector coded = referenceEncode(data);
            ASSERT_EQ(encodeInBlocks(data, 65536), coded);
            // A block of 7 never lines up with the groups, so groups are carried over from one
            // call to the next.
            ASSERT_EQ(encodeInBlocks(data, 7), coded);
            ASSERT_EQ(decodeInBlocks(coded, 65536, 65536), data);
            ASSERT_EQ(decodeInBlocks(coded, 5, 13), data);
        }
    }
}

TEST(CodecCore, LevelLikeDataStaysWithinTheSizeBounds) {
    ByteVector level = levelLikeData(7);
    ByteVector coded = encodeInBlocks(level, level.size());
    // A flag byte per group and a literal per wrong guess.
    EXPECT_GE(coded.size(), level.size() / 8);
    EXPECT_LE(coded.size(), level.size() / 8 + level.size());
    // Level-like data predicts well enough to code to less than a quarter of its size.
    EXPECT_LT(coded.size(), level.size() / 4);
}

// Damaged and truncated streams decode exactly as the plain model says: up to
// the first literal that is missing and no further.
TEST(CodecCore, DamagedAndTruncatedStreamsDecodeLikeThePlainModel) {
    ByteVector level = levelLikeData(3);
    ByteVector coded = referenceEncode(level);
    for (std::size_t cut = 0; cut <= 600; ++cut) {
        ByteVector part(coded.begin(), coded.begin() + static_cast<long>(cut));
        ByteVector expected = referenceDecode(part);
        ASSERT_EQ(decodeInBlocks(part, 4096, 65536), expected) << "cut at " << cut;
        // What a prefix decodes to must itself be a prefix of the original level.
        ASSERT_EQ(ByteVector(level.begin(), level.begin() + static_cast<long>(expected.size())),
                  expected);
    }
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        ByteVector damaged = coded;
        for (int hit = 0; hit < 4; ++hit)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        // The cut comes after the damage, so flag bytes may promise literals that are gone.
        damaged.resize(random() % damaged.size());
        ASSERT_EQ(decodeInBlocks(damaged, 1 + random() % 300, 8 + random() % 300),
                  referenceDecode(damaged))
            << "round " << round;
    }
}
