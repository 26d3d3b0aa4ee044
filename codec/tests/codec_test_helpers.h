// Helpers for the codec's tests and fuzz targets: a plain model of the coded
// format, written for clarity and not speed, and the fast codec driven in
// blocks of chosen sizes. The two must agree byte for byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/codec_core.h"

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector referenceEncode(const ByteVector& data) {
    std::vector<std::uint8_t> table(PredictionTableBytes, 0);
    ByteVector coded;
    unsigned p1 = 0, p2 = 0;
    for (std::size_t start = 0; start < data.size(); start += 8) {
        std::uint8_t flag = 0;
        ByteVector literals;
        for (std::size_t i = 0; i < 8 && start + i < data.size(); ++i) {
            std::uint8_t b = data[start + i];
            unsigned k = ((p1 << 7) ^ p2) & 0x7FFF;
            if (table[k] == b) {
                flag |= 0x80 >> i;
            } else {
                table[k] = b;
                literals.push_back(b);
            }
            p2 = p1;
            p1 = b;
        }
        coded.push_back(flag);
        coded.insert(coded.end(), literals.begin(), literals.end());
    }
    return coded;
}

inline ByteVector referenceDecode(const ByteVector& coded) {
    std::vector<std::uint8_t> table(PredictionTableBytes, 0);
    ByteVector data;
    unsigned p1 = 0, p2 = 0;
    std::size_t next = 0;
    while (next < coded.size()) {
        std::uint8_t flag = coded[next++];
        for (int i = 0; i < 8; ++i) {
            unsigned k = ((p1 << 7) ^ p2) & 0x7FFF;
            std::uint8_t b;
            if (flag & (0x80 >> i)) {
                b = table[k];
            } else {
                if (next == coded.size()) return data;
                b = coded[next++];
                table[k] = b;
            }
            data.push_back(b);
            p2 = p1;
            p1 = b;
        }
    }
    return data;
}

// The fast encoder, fed `blockBytes` bytes at a time.
inline ByteVector encodeInBlocks(const ByteVector& data, std::size_t blockBytes) {
    std::vector<EncoderState> state(1);
    startEncoding(state[0]);
    ByteVector coded, room(encodedRoom(blockBytes));
    for (std::size_t start = 0; start < data.size(); start += blockBytes) {
        std::size_t size = std::min(blockBytes, data.size() - start);
        std::size_t made = encodeBlock(state[0], data.data() + start, size, room.data());
        coded.insert(coded.end(), room.begin(), room.begin() + made);
    }
    std::size_t made = finishEncoding(state[0], room.data());
    coded.insert(coded.end(), room.begin(), room.begin() + made);
    return coded;
}

// The fast decoder, fed `blockBytes` bytes at a time, writing at most
// `outputBytes` per call.
inline ByteVector decodeInBlocks(const ByteVector& coded, std::size_t blockBytes,
                                 std::size_t outputBytes) {
    std::vector<DecoderState> state(1);
    startDecoding(state[0]);
    ByteVector data, room(outputBytes);
    std::size_t start = 0;
    for (;;) {
        std::size_t size = std::min(blockBytes, coded.size() - start);
        const std::uint8_t* next = coded.data() + start;
        const std::uint8_t* end = next + size;
        for (;;) {
            std::size_t made = decodeBlock(state[0], next, end, room.data(), room.size());
            data.insert(data.end(), room.begin(), room.begin() + made);
            if (made < room.size()) break;
        }
        start += size;
        if (start == coded.size()) return data;
    }
}
