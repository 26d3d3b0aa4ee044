// Any bytes as a file to encode: the coded stream is the one the plain model
// gives, and decoding it gives the input back byte for byte.
#include <cstdint>
#include <cstdlib>

#include "codec/tests/codec_test_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::size_t blockBytes = 1 + data[0] * 29;
    ByteVector input(data + 1, data + size);
    ByteVector coded = encodeInBlocks(input, blockBytes);
    if (coded != referenceEncode(input)) std::abort();
    if (decodeInBlocks(coded, blockBytes, 1 + data[0] % 64) != input) std::abort();
    return 0;
}
