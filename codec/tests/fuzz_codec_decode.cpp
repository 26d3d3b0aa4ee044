// Any bytes as a coded stream: decoding never reads or writes out of bounds,
// and whatever the blocks the input and output come in, the result is the
// one the plain model of the format gives.
#include <cstdint>
#include <cstdlib>

#include "codec/tests/codec_test_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t blockBytes = 1 + data[0] * 37;
    std::size_t outputBytes = 1 + data[1] * 23;
    ByteVector coded(data + 2, data + size);
    if (decodeInBlocks(coded, blockBytes, outputBytes) != referenceDecode(coded)) std::abort();
    return 0;
}
