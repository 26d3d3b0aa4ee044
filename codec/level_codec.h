// Encoded level files: the signature and the coded stream, read from and
// written to open binary streams. The caller opens and closes the streams and
// looks at their error flags afterwards; these functions report nothing.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int EncodedSignatureBytes = 7;

// Opens every encoded level file. Held as 16-bit values so that the byte
// reader's end-of-file value can never match one of them.
constexpr std::uint16_t encodedSignature[EncodedSignatureBytes] = {0xDB, 0xDE, 0xDB, 0x32,
                                                                   0x2E, 0x30, 0xDB};

// Writes the seven signature bytes at the stream's current position.
void writeEncodedSignature(std::FILE* out);

// Reads from the current position and compares byte by byte with the
// signature. Stops at the first byte that differs (the end of the file counts
// as one) and returns false; returns true after seven equal bytes. The stream
// is left just after the last byte read.
bool hasEncodedSignature(std::FILE* in);

// Encodes everything from the input's current position to its end and writes
// the coded stream (no signature) to the output. A read error ends the input;
// encoding stops early once a write fails.
void encodeLevel(std::FILE* in, std::FILE* out);

// Decodes the coded stream from the input's current position (just after the
// signature) to its end. An early end of the stream is no error: the output
// holds everything up to the first literal that could not be read. Decoding
// stops early once a write fails.
void decodeLevel(std::FILE* in, std::FILE* out);
