/*
 * Each picture's printed byte is kept as a list of runs, each an inclusive range of picture
 * indices sharing one byte, and the list is expanded into a flat table of TileCount bytes. A
 * compile-time check rejects any run list with a gap, an overlap, a reversed range or the wrong
 * total, so no entry can keep the table's zero fill. printCharOf turns a cell code into its
 * picture index through tileIndexOf and reads the table.
 */
#include "print/print_char_table.h"

#include <array>

namespace {

// Both ends are included: {192, 195} covers four pictures.
struct Run {
    int first, last;
    std::uint8_t byte;
};

// Pictures 0..191 are background and print as blanks. The solid tiles print
// as light or dark shade by how full the picture looks; the objects get a
// symbol that hints at what they are.
constexpr Run runs[] = {
    {0, 191, 0x20},
    {192, 195, 0xB1},
    {196, 197, 0xB2},
    {198, 198, 0xB1},
    {199, 203, 0xB2},
    {204, 204, 0xB1},
    {205, 206, 0xB2},
    {207, 207, 0xB1},
    {208, 209, 0xB2},
    {210, 219, 0xB1},
    {220, 249, 0xB2},
    {250, 257, 0xB1},
    {258, 261, 0xB2},
    {262, 267, 0xB1},
    {268, 268, 0xB2},
    {269, 274, 0xB1},
    {275, 276, 0xB2},
    {277, 285, 0xB1},
    {286, 299, 0xB2},
    {300, 310, 0xB1},
    {311, 320, 0xB2},
    {321, 328, 0xB1},
    {329, 329, 0xB2},
    {330, 332, 0xB1},
    {333, 342, 0xB2},
    {343, 344, 0xB1},
    {345, 346, 0xB2},
    {347, 366, 0xB1},
    {367, 383, 0xB2},
    // Active objects.
    {384, 384, 0xFE},
    {385, 385, 0x5E},
    {386, 387, 0x3C},
    {388, 389, 0x3E},
    {390, 390, 0xFE},
    {391, 391, 0x41},
    {392, 392, 0xFE},
    {393, 394, 0xF7},
    {395, 398, 0x9D},
    {399, 399, 0xA9},
    {400, 400, 0x9D},
    {401, 401, 0x58},
    {402, 402, 0xFE},
    {403, 403, 0x9D},
    {404, 404, 0xB1},
    {405, 405, 0xEC},
    {406, 407, 0x9D},
    {408, 408, 0xEC},
    {409, 409, 0xC4},
    {410, 410, 0xF0},
    {411, 412, 0x53},
    {413, 415, 0xFE},
    {416, 416, 0x6B},
    {417, 417, 0xB3},
    {418, 418, 0x9D},
    {419, 419, 0xFE},
    {420, 420, 0x63},
    {421, 423, 0xB0},
    {424, 424, 0x20},
    {425, 425, 0xEC},
    {426, 426, 0xDF},
    {427, 427, 0xB3},
    {428, 428, 0xC1},
    {429, 430, 0xFE},
    {431, 432, 0xEA},
    {433, 433, 0x2A},
    {434, 434, 0xCE},
    {435, 435, 0x6B},
    {436, 437, 0xE8},
    {438, 438, 0x2D},
    {439, 439, 0x56},
    {440, 440, 0x4F},
    {441, 441, 0x52},
    {442, 442, 0x4E},
    {443, 444, 0x9D},
    {445, 449, 0x20},
    {450, 451, 0x9D},
    {452, 455, 0x6B},
    {456, 459, 0xE8},
    {460, 463, 0xB3},
    {464, 464, 0xFE},
    {465, 466, 0xEC},
    {467, 470, 0xFE},
    {471, 471, 0x2A},
    {472, 472, 0xC1},
    {473, 473, 0xC2},
    {474, 474, 0xB1},
};

// The table starts zeroed; because the runs neither overlap nor leave gaps, every entry is written
// exactly once.
constexpr std::array<std::uint8_t, TileCount> expand() {
    std::array<std::uint8_t, TileCount> table{};
    for (const Run& run : runs)
        for (int i = run.first; i <= run.last; ++i) table[i] = run.byte;
    return table;
}

// The runs must cover every picture exactly once, in order.
constexpr bool runsTileTheTable() {
    // Each run must begin where the previous one ended plus one: after {0, 191} the next must
    // start at 192.
    int next = 0;
    for (const Run& run : runs) {
        if (run.first != next || run.last < run.first) return false;
        next = run.last + 1;
    }
    // The last run ends at 474, so this passes only when TileCount is 475.
    return next == TileCount;
}
// A broken run list stops the build here rather than printing zero bytes.
static_assert(runsTileTheTable());

} // namespace

const std::array<std::uint8_t, TileCount> printCharTable = expand();

std::uint8_t printCharOf(CellCode code) {
    // The tests show codes past the last picture landing on 474 and only the low byte of object
    // codes counting.
    return printCharTable[tileIndexOf(code)];
}
