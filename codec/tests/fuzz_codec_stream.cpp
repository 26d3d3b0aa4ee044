// The codec as the programs use it, on real streams: the signature test and
// the block-wise stream readers and writers. Any input is packed as lvlpack
// packs it (signature, then the coded stream) and unpacked again; and the
// same input, taken as an encoded file, decodes to what the plain model of
// the format gives. The inputs cross the 64 KB blocks of the streams.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/level_codec.h"
#include "codec/tests/codec_test_helpers.h"

namespace {

std::FILE* streamOf(const ByteVector& bytes) {
    std::FILE* file = std::tmpfile();
    if (!file) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

ByteVector contentsOf(std::FILE* file) {
    ByteVector bytes;
    std::rewind(file);
    int c;
    while ((c = std::getc(file)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

bool startsWithSignature(const ByteVector& bytes) {
    if (bytes.size() < EncodedSignatureBytes) return false;
    for (int i = 0; i < EncodedSignatureBytes; ++i)
        if (bytes[i] != encodedSignature[i]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteVector input(data, data + size);

    // As lvlpack: test the signature, go back, write it and the coded stream.
    std::FILE* in = streamOf(input);
    if (hasEncodedSignature(in) != startsWithSignature(input)) std::abort();
    std::rewind(in);
    std::FILE* packed = std::tmpfile();
    writeEncodedSignature(packed);
    encodeLevel(in, packed);
    std::fflush(packed);
    ByteVector expected(encodedSignature, encodedSignature + EncodedSignatureBytes);
    const ByteVector coded = referenceEncode(input);
    expected.insert(expected.end(), coded.begin(), coded.end());
    if (std::ferror(packed) || contentsOf(packed) != expected) std::abort();

    // As lvlunpak: the signature, then the rest decoded.
    std::rewind(packed);
    std::FILE* unpacked = std::tmpfile();
    if (!hasEncodedSignature(packed)) std::abort();
    decodeLevel(packed, unpacked);
    std::fflush(unpacked);
    if (contentsOf(unpacked) != input) std::abort();

    // The input itself as a coded stream.
    std::rewind(in);
    std::FILE* decoded = std::tmpfile();
    decodeLevel(in, decoded);
    std::fflush(decoded);
    if (contentsOf(decoded) != referenceDecode(input)) std::abort();

    for (std::FILE* file : {in, packed, unpacked, decoded}) std::fclose(file);
    return 0;
}
