#include "codec/codec_core.h"

#include <cstring>

namespace {

using Byte = std::uint8_t;

// Eight bytes a, b, a, b, ... as they lie in memory.
std::uint64_t alternating(Byte a, Byte b) {
    Byte bytes[8] = {a, b, a, b, a, b, a, b};
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// Level data are mostly runs of one 16-bit code, so most groups repeat the
// two bytes before them. When the table already predicts both bytes of such
// a pair, the whole group is predicted and leaves the context as it was: one
// check stands for eight table look-ups.
bool pairPredicted(const Byte* table, Byte p1, Byte p2) {
    return table[contextIndex(p1, p2)] == p2 && table[contextIndex(p2, p1)] == p1;
}

void flushGroup(EncoderState& s, Byte* out, std::size_t& o) {
    out[o++] = s.flag;
    std::memcpy(out + o, s.literals, s.literalCount);
    o += s.literalCount;
    s.flag = 0;
    s.position = 0;
    s.literalCount = 0;
}

void encodeOne(EncoderState& s, Byte b, Byte* out, std::size_t& o) {
    Byte& entry = s.predictionTable[contextIndex(s.p1, s.p2)];
    if (entry == b) {
        s.flag |= static_cast<Byte>(0x80 >> s.position);
    } else {
        entry = b;
        s.literals[s.literalCount++] = b;
    }
    s.p2 = s.p1;
    s.p1 = b;
    if (++s.position == 8) flushGroup(s, out, o);
}

} // namespace

void startEncoding(EncoderState& s) {
    std::memset(s.predictionTable, 0, sizeof s.predictionTable);
    s.p1 = s.p2 = 0;
    s.flag = 0;
    s.position = 0;
    s.literalCount = 0;
}

std::size_t encodeBlock(EncoderState& s, const Byte* in, std::size_t size, Byte* out) {
    std::size_t i = 0, o = 0;
    while (s.position != 0 && i < size) encodeOne(s, in[i++], out, o);

    Byte* table = s.predictionTable;
    unsigned p1 = s.p1, p2 = s.p2;
    for (; size - i >= 8; i += 8) {
        const Byte* group = in + i;
        std::uint64_t word;
        std::memcpy(&word, group, 8);
        if (word == alternating(static_cast<Byte>(p2), static_cast<Byte>(p1)) &&
            pairPredicted(table, static_cast<Byte>(p1), static_cast<Byte>(p2))) {
            out[o++] = 0xFF;
            continue;
        }
        // Branch-free: storing a byte over an entry that already holds it
        // changes nothing, and a literal slot that is not taken is written
        // over by the next one.
        std::size_t flagAt = o++;
        unsigned flag = 0;
        for (int j = 0; j < 8; ++j) {
            unsigned b = group[j];
            Byte& entry = table[contextIndex(p1, p2)];
            unsigned hit = entry == b;
            entry = static_cast<Byte>(b);
            out[o] = static_cast<Byte>(b);
            o += hit ^ 1;
            flag |= hit << (7 - j);
            p2 = p1;
            p1 = b;
        }
        out[flagAt] = static_cast<Byte>(flag);
    }
    s.p1 = static_cast<Byte>(p1);
    s.p2 = static_cast<Byte>(p2);

    while (i < size) encodeOne(s, in[i++], out, o);
    return o;
}

std::size_t finishEncoding(EncoderState& s, Byte* out) {
    std::size_t o = 0;
    // Positions past the end keep their 0 bits and have no literal: that is
    // where the decoder finds the end of the data.
    if (s.position != 0) flushGroup(s, out, o);
    return o;
}

void startDecoding(DecoderState& s) {
    std::memset(s.predictionTable, 0, sizeof s.predictionTable);
    s.p1 = s.p2 = 0;
    s.flag = 0;
    s.position = 8;
}

std::size_t decodeBlock(DecoderState& s, const Byte*& in, const Byte* inEnd, Byte* out,
                        std::size_t room) {
    Byte* table = s.predictionTable;
    std::size_t o = 0;
    for (;;) {
        // The rest of a group that a block boundary or the output cut short.
        while (s.position < 8) {
            if (o == room) return o;
            Byte& entry = table[contextIndex(s.p1, s.p2)];
            Byte b;
            if (s.flag & (0x80 >> s.position)) {
                b = entry;
            } else {
                if (in == inEnd) return o;
                b = *in++;
                entry = b;
            }
            out[o++] = b;
            s.p2 = s.p1;
            s.p1 = b;
            ++s.position;
        }

        // Whole groups while a flag byte and all its literals are surely there.
        unsigned p1 = s.p1, p2 = s.p2;
        while (inEnd - in >= 9 && room - o >= 8) {
            unsigned flag = *in++;
            if (flag == 0xFF &&
                pairPredicted(table, static_cast<Byte>(p1), static_cast<Byte>(p2))) {
                std::uint64_t word = alternating(static_cast<Byte>(p2), static_cast<Byte>(p1));
                std::memcpy(out + o, &word, 8);
                o += 8;
                continue;
            }
            for (int j = 0; j < 8; ++j) {
                Byte& entry = table[contextIndex(p1, p2)];
                unsigned predicted = (flag >> (7 - j)) & 1;
                unsigned b = predicted ? entry : *in;
                in += predicted ^ 1;
                entry = static_cast<Byte>(b);
                out[o + j] = static_cast<Byte>(b);
                p2 = p1;
                p1 = b;
            }
            o += 8;
        }
        s.p1 = static_cast<Byte>(p1);
        s.p2 = static_cast<Byte>(p2);

        if (in == inEnd || o == room) return o;
        s.flag = *in++;
        s.position = 0;
    }
}
