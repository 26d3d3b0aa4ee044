#include "codec/level_codec.h"

#include <memory>

#include "codec/codec_core.h"

namespace {

// Blocks taken from and handed to the streams at a time. The codec itself
// stays byte by byte; reading whole blocks only saves a call per byte.
constexpr std::size_t InputBlockBytes = 64 * 1024;
constexpr std::size_t OutputBlockBytes = 64 * 1024;

struct EncodeRun {
    EncoderState state;
    std::uint8_t input[InputBlockBytes];
    std::uint8_t output[encodedRoom(InputBlockBytes)];
};

struct DecodeRun {
    DecoderState state;
    std::uint8_t input[InputBlockBytes];
    std::uint8_t output[OutputBlockBytes];
};

bool writeAll(const std::uint8_t* bytes, std::size_t size, std::FILE* out) {
    return size == 0 || std::fwrite(bytes, 1, size, out) == size;
}

} // namespace

void writeEncodedSignature(std::FILE* out) {
    for (std::uint16_t value : encodedSignature) putc_unlocked(value, out);
}

bool hasEncodedSignature(std::FILE* in) {
    for (std::uint16_t value : encodedSignature) {
        int c = getc_unlocked(in);
        if (c == EOF || static_cast<std::uint16_t>(c) != value) return false;
    }
    return true;
}

void encodeLevel(std::FILE* in, std::FILE* out) {
    // Owned by this run, as the table must start cleared for every file.
    auto run = std::make_unique<EncodeRun>();
    startEncoding(run->state);
    for (;;) {
        std::size_t got = std::fread(run->input, 1, InputBlockBytes, in);
        if (got == 0) break;
        std::size_t made = encodeBlock(run->state, run->input, got, run->output);
        if (!writeAll(run->output, made, out)) return;
        if (got < InputBlockBytes) break; // end of the input, or a read error
    }
    writeAll(run->output, finishEncoding(run->state, run->output), out);
}

void decodeLevel(std::FILE* in, std::FILE* out) {
    auto run = std::make_unique<DecodeRun>();
    startDecoding(run->state);
    const std::uint8_t* next = run->input;
    const std::uint8_t* end = run->input;
    bool inputEnded = false;
    for (;;) {
        std::size_t made = decodeBlock(run->state, next, end, run->output, OutputBlockBytes);
        if (!writeAll(run->output, made, out)) return;
        if (made == OutputBlockBytes) continue; // output was full, input may remain
        // The decoder wants input it does not have.
        if (inputEnded) return;
        std::size_t got = std::fread(run->input, 1, InputBlockBytes, in);
        if (got < InputBlockBytes) inputEnded = true;
        if (got == 0) return;
        next = run->input;
        end = run->input + got;
    }
}
