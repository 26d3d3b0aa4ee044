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

std::uint64_t load8(const Byte* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

bool equalsPattern64(const Byte* bytes, std::uint64_t pattern) {
    std::uint64_t differ = 0;
    for (int g = 0; g < 8; ++g) differ |= load8(bytes + 8 * g) ^ pattern;
    return differ == 0;
}

// Level data are mostly runs of one 16-bit code, so most groups repeat the
// two bytes before them. When the table already predicts both bytes of such
// a pair, the whole group is predicted and leaves the context as it was: one
// check stands for eight table look-ups.
bool pairPredicted(const Byte* table, Byte p1, Byte p2) {
    return table[contextIndex(p1, p2)] == p2 && table[contextIndex(p2, p1)] == p1;
}

template <unsigned Flag, int Position>
[[gnu::always_inline]] inline void decodeStep(Byte* table, const Byte*& in, Byte* out, unsigned& p1,
                                              unsigned& p2) {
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
template <unsigned Flag>
[[gnu::always_inline]] inline void decodeGroup(Byte* table, const Byte*& in, Byte* out,
                                               unsigned& p1, unsigned& p2) {
    decodeStep<Flag, 0>(table, in, out, p1, p2);
    decodeStep<Flag, 1>(table, in, out, p1, p2);
    decodeStep<Flag, 2>(table, in, out, p1, p2);
    decodeStep<Flag, 3>(table, in, out, p1, p2);
    decodeStep<Flag, 4>(table, in, out, p1, p2);
    decodeStep<Flag, 5>(table, in, out, p1, p2);
    decodeStep<Flag, 6>(table, in, out, p1, p2);
    decodeStep<Flag, 7>(table, in, out, p1, p2);
}

// The group's flag byte picks its decoder through one jump table.
[[gnu::always_inline]] inline void decodeAnyGroup(unsigned flag, Byte* table, const Byte*& in,
                                                  Byte* out, unsigned& p1, unsigned& p2) {
    // clang-format off
    switch (flag) {
#define ORV_GROUP(n) case n: decodeGroup<n>(table, in, out, p1, p2); break;
#define ORV_GROUPS4(n) ORV_GROUP(n) ORV_GROUP(n + 1) ORV_GROUP(n + 2) ORV_GROUP(n + 3)
#define ORV_GROUPS16(n) ORV_GROUPS4(n) ORV_GROUPS4(n + 4) ORV_GROUPS4(n + 8) ORV_GROUPS4(n + 12)
#define ORV_GROUPS64(n) \
    ORV_GROUPS16(n) ORV_GROUPS16(n + 16) ORV_GROUPS16(n + 32) ORV_GROUPS16(n + 48)
    ORV_GROUPS64(0) ORV_GROUPS64(64) ORV_GROUPS64(128) ORV_GROUPS64(192)
#undef ORV_GROUPS64
#undef ORV_GROUPS16
#undef ORV_GROUPS4
#undef ORV_GROUP
    default: break;
    }
    // clang-format on
}

// What a pass over whole groups used and made, and the context it left.
struct GroupRun {
    std::size_t read;
    std::size_t written;
    unsigned p1;
    unsigned p2;
};

// One byte of a whole group, without a branch: storing a byte over an entry
// that already holds it changes nothing, and a literal slot that is not taken
// is written over by the next one.
template <int Position>
[[gnu::always_inline]] inline void encodeStep(Byte* table, const Byte* group, Byte* out,
                                              std::size_t& o, unsigned& misses, unsigned& p1,
                                              unsigned& p2) {
    unsigned b = group[Position];
    Byte& entry = table[contextIndex(p1, p2)];
    unsigned miss = entry != b;
    entry = static_cast<Byte>(b);
    out[o] = static_cast<Byte>(b);
    o += miss;
    misses = misses * 2 + miss;
    p2 = p1;
    p1 = b;
}

// Whole groups of eight bytes straight from input to output. Kept apart so
// that its counters live in registers: the byte stores could otherwise touch
// any variable whose address the caller has handed out.
GroupRun encodeWholeGroups(Byte* table, const Byte* in, std::size_t size, Byte* out, unsigned p1,
                           unsigned p2) {
    std::size_t i = 0, o = 0;
    while (size - i >= 8) {
        // A run of groups that repeat the last two bytes, as long as the table
        // predicts that pair; neither the table nor the context change in it.
        // The input is looked at first: that test is rarely passed by chance,
        // while the table's answer alone is hard to guess ahead.
        const std::uint64_t pattern = alternating(static_cast<Byte>(p2), static_cast<Byte>(p1));
        if (load8(in + i) == pattern &&
            pairPredicted(table, static_cast<Byte>(p1), static_cast<Byte>(p2))) {
            while (size - i >= 64 && equalsPattern64(in + i, pattern)) {
                std::memset(out + o, 0xFF, 8);
                o += 8;
                i += 64;
            }
            while (size - i >= 8 && load8(in + i) == pattern) {
                out[o++] = 0xFF;
                i += 8;
            }
            if (size - i < 8) break;
        }
        const Byte* group = in + i;
        std::size_t flagAt = o++;
        unsigned misses = 0; // a 1 bit for each literal, first byte highest
        encodeStep<0>(table, group, out, o, misses, p1, p2);
        encodeStep<1>(table, group, out, o, misses, p1, p2);
        encodeStep<2>(table, group, out, o, misses, p1, p2);
        encodeStep<3>(table, group, out, o, misses, p1, p2);
        encodeStep<4>(table, group, out, o, misses, p1, p2);
        encodeStep<5>(table, group, out, o, misses, p1, p2);
        encodeStep<6>(table, group, out, o, misses, p1, p2);
        encodeStep<7>(table, group, out, o, misses, p1, p2);
        out[flagAt] = static_cast<Byte>(~misses);
        i += 8;
    }

    return {i, o, p1, p2};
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

// Whole groups while a flag byte and all its literals are surely there;
// apart for the same reason as encodeWholeGroups.
GroupRun decodeWholeGroups(Byte* table, const Byte* in, std::size_t size, Byte* out,
                           std::size_t room, unsigned p1, unsigned p2) {
    const Byte* const start = in;
    const Byte* const inEnd = in + size;
    std::size_t o = 0;
    while (inEnd - in >= 9 && room - o >= 8) {
        unsigned flag = *in++;
        if (flag == 0xFF && pairPredicted(table, static_cast<Byte>(p1), static_cast<Byte>(p2))) {
            const std::uint64_t pattern = alternating(static_cast<Byte>(p2), static_cast<Byte>(p1));
            std::memcpy(out + o, &pattern, 8);
            o += 8;
            // Rock and open air come in long runs: eight groups per step.
            while (inEnd - in >= 8 && room - o >= 64 && load8(in) == ~std::uint64_t{0}) {
                for (int g = 0; g < 8; ++g) std::memcpy(out + o + 8 * g, &pattern, 8);
                o += 64;
                in += 8;
            }
            continue;
        }
        decodeAnyGroup(flag, table, in, out + o, p1, p2);
        o += 8;
    }
    return {static_cast<std::size_t>(in - start), o, p1, p2};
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

    GroupRun run = encodeWholeGroups(s.predictionTable, in + i, size - i, out + o, s.p1, s.p2);
    i += run.read;
    o += run.written;
    s.p1 = static_cast<Byte>(run.p1);
    s.p2 = static_cast<Byte>(run.p2);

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

        GroupRun run = decodeWholeGroups(table, in, static_cast<std::size_t>(inEnd - in), out + o,
                                         room - o, s.p1, s.p2);
        in += run.read;
        o += run.written;
        s.p1 = static_cast<Byte>(run.p1);
        s.p2 = static_cast<Byte>(run.p2);

        if (in == inEnd || o == room) return o;
        s.flag = *in++;
        s.position = 0;
    }
}
