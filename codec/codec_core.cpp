#include "codec/codec_core.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

using Byte = std::uint8_t;

// Eight bytes a, b, a, b, ... as they lie in memory.
std::uint64_t alternating(Byte a, Byte b) {
    Byte bytes[8] = {a, b, a, b, a, b, a, b};
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

std::uint64_t load8(const Byte* bytes) {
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

// Decoding state for whole groups, handed to the decoder of one flag value.
struct GroupCursor {
    Byte* table;
    const Byte* in; // the group's first literal
    Byte* out;
    unsigned p1;
    unsigned p2;
};

template <unsigned Flag, int Position>
inline void decodeStep(Byte* table, const Byte*& in, Byte* out, unsigned& p1, unsigned& p2) {
    Byte& entry = table[contextIndex(p1, p2)];
    unsigned b;
    if constexpr (((Flag >> (7 - Position)) & 1) != 0) {
        b = entry;
    } else {
        b = *in++;
        entry = static_cast<Byte>(b);
    }
    out[Position] = static_cast<Byte>(b);
    p2 = p1;
    p1 = b;
}

// One straight run of code per flag value: a literal then never waits for a
// table look-up, and the only jump to guess is the one into the group.
template <unsigned Flag> void decodeGroup(GroupCursor& c) {
    unsigned p1 = c.p1, p2 = c.p2;
    const Byte* in = c.in;
    [&]<int... Position>(std::integer_sequence<int, Position...>) {
        (decodeStep<Flag, Position>(c.table, in, c.out, p1, p2), ...);
    }
    (std::make_integer_sequence<int, 8>{});
    c.p1 = p1;
    c.p2 = p2;
    c.in = in;
    c.out += 8;
}

using GroupDecoder = void (*)(GroupCursor&);

template <std::size_t... Flag>
constexpr std::array<GroupDecoder, 256> makeGroupDecoders(std::index_sequence<Flag...>) {
    return {&decodeGroup<Flag>...};
}

constexpr std::array<GroupDecoder, 256> groupDecoders =
    makeGroupDecoders(std::make_index_sequence<256>{});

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
    while (size - i >= 8) {
        // A run of groups that repeat the last two bytes, as long as the table
        // predicts that pair; neither the table nor the context change in it.
        if (pairPredicted(table, static_cast<Byte>(p1), static_cast<Byte>(p2))) {
            const std::uint64_t pattern = alternating(static_cast<Byte>(p2), static_cast<Byte>(p1));
            while (size - i >= 8 && load8(in + i) == pattern) {
                out[o++] = 0xFF;
                i += 8;
            }
            if (size - i < 8) break;
        }
        // Branch-free: storing a byte over an entry that already holds it
        // changes nothing, and a literal slot that is not taken is written
        // over by the next one.
        const Byte* group = in + i;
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
        i += 8;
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
        GroupCursor cursor{table, in, out + o, s.p1, s.p2};
        while (inEnd - cursor.in >= 9 && room - o >= 8) {
            unsigned flag = *cursor.in;
            if (flag == 0xFF &&
                pairPredicted(table, static_cast<Byte>(cursor.p1), static_cast<Byte>(cursor.p2))) {
                const std::uint64_t pattern =
                    alternating(static_cast<Byte>(cursor.p2), static_cast<Byte>(cursor.p1));
                do {
                    std::memcpy(out + o, &pattern, 8);
                    o += 8;
                    ++cursor.in;
                } while (cursor.in != inEnd && *cursor.in == 0xFF && room - o >= 8);
                cursor.out = out + o;
                continue;
            }
            ++cursor.in;
            groupDecoders[flag](cursor);
            o += 8;
        }
        in = cursor.in;
        s.p1 = static_cast<Byte>(cursor.p1);
        s.p2 = static_cast<Byte>(cursor.p2);

        if (in == inEnd || o == room) return o;
        s.flag = *in++;
        s.position = 0;
    }
}
