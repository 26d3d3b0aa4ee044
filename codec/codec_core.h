// The level codec on memory blocks. Every byte is guessed from a table indexed
// by the two bytes before it; a right guess costs one flag bit, a wrong one a
// flag bit and the byte itself. Groups of eight flag bits (first byte in bit
// 7) are each followed by the group's literal bytes. Both directions keep
// their whole state in a record, so input may arrive in blocks of any size and
// the result is the same as for one call over everything.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PredictionTableBytes = 32768; // one entry per 15-bit context index

// The entry of the context (p1 = previous byte, p2 = the one before). The two
// bytes overlap in bit 7, so (p1, p2) and (p1 ^ 1, p2 ^ 0x80) share an entry.
constexpr unsigned contextIndex(unsigned p1, unsigned p2) {
    return (p1 << 7) ^ p2;
}

struct EncoderState {
    std::uint8_t predictionTable[PredictionTableBytes];
    std::uint8_t p1;
    std::uint8_t p2;
    std::uint8_t flag;         // flag byte of the group in progress
    std::uint8_t position;     // bytes taken into the group in progress, 0..7
    std::uint8_t literalCount; // literals waiting in the group in progress
    std::uint8_t literals[8];
};

// Cleared table, zero context, no group in progress.
void startEncoding(EncoderState& state);

// Room that encodeBlock may need for `inputBytes` bytes of input.
constexpr std::size_t encodedRoom(std::size_t inputBytes) {
    return inputBytes + inputBytes / 8 + 16;
}

// Encodes `size` bytes and writes every group they complete to `out`, which
// must hold encodedRoom(size) bytes. Returns the number of bytes written; an
// unfinished group stays in the state.
std::size_t encodeBlock(EncoderState& state, const std::uint8_t* in, std::size_t size,
                        std::uint8_t* out);

// Writes the unfinished last group, if any (at most 9 bytes). Returns the
// number of bytes written.
std::size_t finishEncoding(EncoderState& state, std::uint8_t* out);

struct DecoderState {
    std::uint8_t predictionTable[PredictionTableBytes];
    std::uint8_t p1;
    std::uint8_t p2;
    std::uint8_t flag;
    std::uint8_t position; // next position of the current group; 8 = a flag byte is due
};

// Cleared table, zero context, a flag byte due.
void startDecoding(DecoderState& state);

// Decodes from [in, inEnd) into out, which has room for `room` bytes; `in` is
// advanced past what was used. Returns the number of bytes written. It stops
// when the output is full (the result equals room: call again with the same
// input) or when it needs an input byte that is not there (the result is
// below room). When the input has ended for good, decoding is complete: the
// data stop at the first literal that is missing.
std::size_t decodeBlock(DecoderState& state, const std::uint8_t*& in, const std::uint8_t* inEnd,
                        std::uint8_t* out, std::size_t room);
