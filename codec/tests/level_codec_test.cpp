/*
 * Tests the stream functions on temporary files: how far the signature test reads, a
 * signature-and-stream round trip across whole stream blocks, and a failed write left for the
 * caller in the error flag. streamOf returns a rewound file holding the bytes, and contentsOf
 * rereads from the start.
 */
#include "codec/level_codec.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "codec/tests/codec_test_helpers.h"
#include "codec/tests/level_like_data.h"

namespace {

const ByteVector signature = {0xDB, 0xDE, 0xDB, 0x32, 0x2E, 0x30, 0xDB};

std::FILE* streamOf(const ByteVector& bytes) {
    std::FILE* file = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

ByteVector contentsOf(std::FILE* file) {
    std::rewind(file);
    ByteVector bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

} // namespace

TEST(LevelCodec, SignatureTestReadsOnlyUpToTheFirstDifference) {
    struct Case {
        const char* name;
        ByteVector bytes;
        bool expected;
        // Where ftell must stand afterwards: just past the last byte read, so 6 for six bytes
        // followed by end of file.
        long positionAfter;
    };
    ByteVector longer = signature;
    // The extra byte must stay unread after a full match.
    longer.push_back(0x80);
    std::vector<Case> cases = {
        {"empty", {}, false, 0},
        {"six signature bytes", ByteVector(signature.begin(), signature.end() - 1), false, 6},
        {"signature alone", signature, true, 7},
        {"signature and more", longer, true, 7},
    };
    for (std::size_t at = 0; at < signature.size(); ++at) {
        ByteVector changed = longer;
        // Flipping the low bit makes the byte at position "at" differ, so at + 1 bytes are read.
        changed[at] ^= 0x01;
        cases.push_back({"one byte differs", changed, false, static_cast<long>(at + 1)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.positionAfter);
        std::FILE* file = streamOf(c.bytes);
        EXPECT_EQ(hasEncodedSignature(file), c.expected);
        EXPECT_EQ(std::ftell(file), c.positionAfter);
        std::fclose(file);
    }
}

TEST(LevelCodec, StreamsRoundTripAcrossBlockBoundaries) {
    ByteVector levels = levelLikeData(5, 12); // 276480 bytes, several input blocks
    ByteVector zeros(300000, 0);              // decodes to far more than one block
    // The zeros code to 37500 bytes, one input block, but refill the decoder's output block
    // several times.
    for (const ByteVector* data : {&levels, &zeros}) {
        std::FILE* in = streamOf(*data);
        std::FILE* coded = std::tmpfile();
        writeEncodedSignature(coded);
        encodeLevel(in, coded);
        ByteVector expected = signature;
        ByteVector body = referenceEncode(*data);
        expected.insert(expected.end(), body.begin(), body.end());
        ASSERT_EQ(contentsOf(coded), expected);

        // The signature must be read first, as decodeLevel starts just after it.
        std::rewind(coded);
        ASSERT_TRUE(hasEncodedSignature(coded));
        std::FILE* out = std::tmpfile();
        decodeLevel(coded, out);
        EXPECT_EQ(contentsOf(out), *data);
        for (std::FILE* f : {in, coded, out}) std::fclose(f);
    }
}

TEST(LevelCodec, WriteFailureLeavesTheErrorFlagSet) {
    std::FILE* in = streamOf(ByteVector(100000, 0x41));
    std::FILE* out = std::fopen("/dev/null", "rb"); // refuses every write
    ASSERT_NE(out, nullptr);
    encodeLevel(in, out);
    // encodeLevel reports nothing, so the flag is the only sign of the failure.
    EXPECT_TRUE(std::ferror(out));
    std::fclose(in);
    std::fclose(out);
}
