/*
 * Holds the constant data the maze generator reads: four walker moves with their carve codes,
 * pieces stored as width, height and then codes row by row, thirteen background kinds that pair a
 * match piece with a write piece, three weighted tables of object placements, and the rock edge,
 * rock texture and backdrop codes. Several kinds share one match piece, so editing a match array
 * changes every kind that points at it. The only code is activeForDraw, which turns a draw into a
 * row of one placement table by the rows' rising lastDraw bounds.
 */
#include "ops/maze_tables.h"

#include <iterator>

namespace {

// R and O fill the pieces and placement rows below; O is also the carve code of the right move in
// mazeDirections.
constexpr CellCode R = 0x2A80; // rock
constexpr CellCode O = 0x1180; // open space
// Any appears only in the below slot of table1 rows.
constexpr CellCode Any = 0x7000;

// Match pieces of the background kinds.
constexpr std::uint16_t corridor[] = {7, 5,                //
                                      R, R, R, R, R, R, R, //
                                      O, O, O, O, O, O, O, //
                                      O, O, O, O, O, O, O, //
                                      O, O, O, O, O, O, O, //
                                      R, R, R, R, R, R, R};
// Open rows over one rock floor row; floor5, floor4 and floor3 differ only in width, and floor3 is
// the match piece of three kinds, the other two of two each.
constexpr std::uint16_t floor5[] = {5, 4,          //
                                    O, O, O, O, O, //
                                    O, O, O, O, O, //
                                    O, O, O, O, O, //
                                    R, R, R, R, R};
constexpr std::uint16_t floor4[] = {4, 4,       //
                                    O, O, O, O, //
                                    O, O, O, O, //
                                    O, O, O, O, //
                                    R, R, R, R};
constexpr std::uint16_t floor3[] = {3, 4,    //
                                    O, O, O, //
                                    O, O, O, //
                                    O, O, O, //
                                    R, R, R};
// An open 3 x 3 space boxed by rock on top, bottom and the left column; closedRight mirrors it
// with the rock column on the right.
constexpr std::uint16_t closedLeft[] = {4, 5,       //
                                        R, R, R, R, //
                                        R, O, O, O, //
                                        R, O, O, O, //
                                        R, O, O, O, //
                                        R, R, R, R};
constexpr std::uint16_t closedRight[] = {4, 5,       //
                                         R, R, R, R, //
                                         O, O, O, R, //
                                         O, O, O, R, //
                                         O, O, O, R, //
                                         R, R, R, R};

// Write pieces, one per kind.
constexpr std::uint16_t write0[] = {7,      4,                                         //
                                    R,      R,      R,      R,      R,      R,      R, //
                                    0x1800, 0x3010, 0x1800, 0x3010, 0x1800, 0x3010, 0x1800,
                                    0x1800, 0x1800, 0x1800, 0x1800, 0x1800, 0x1800, 0x1800,
                                    0x1800, 0x1800, 0x1800, 0x1800, 0x1800, 0x1800, 0x1800};
// write1 is 6 x 4 while its match piece, corridor, is 7 x 5: a write piece need not have its match
// piece's size, since each carries its own width and height.
constexpr std::uint16_t write1[] = {6,      4,                                      //
                                    R,      R,      R,      R,      R,      R,      //
                                    0x1380, 0x13A0, 0x13A0, 0x13A0, 0x13A0, 0x13C0, //
                                    0x13E0, 0x0460, 0x0440, 0x0420, 0x0400, 0x1400, //
                                    0x1420, 0x1440, 0x1440, 0x1440, 0x1440, 0x1480};
constexpr std::uint16_t write2[] = {5,      3,                              //
                                    0x0A80, 0x0E60, 0x0100, 0x0E60, 0x0A80, //
                                    0x0AA0, 0x0F00, 0x0F20, 0x0F40, 0x0AA0, //
                                    0x0AC0, 0x0F60, 0x1000, 0x1020, 0x0AC0};
constexpr std::uint16_t write3[] = {5,      3,                              //
                                    0x07E0, 0x1040, 0x1060, 0x1100, 0x07E0, //
                                    0x07E0, 0x1120, 0x0080, 0x1140, 0x07E0, //
                                    0x07E0, 0x1160, 0x0C80, 0x0CA0, 0x07E0};
constexpr std::uint16_t write4[] = {4,      3,                      //
                                    0x15A0, 0x0B00, 0x0B20, 0x15A0, //
                                    0x15A0, 0x0B80, 0x0BA0, 0x15A0, //
                                    0x15A0, 0x0BC0, 0x0BE0, 0x15A0};
constexpr std::uint16_t write5[] = {4,      3,                      //
                                    0x15A0, 0x0840, 0x0860, 0x15A0, //
                                    0x15A0, 0x0280, 0x0CE0, 0x15A0, //
                                    0x15A0, 0x1040, 0x1100, 0x15A0};
constexpr std::uint16_t write6[] = {3,      3,              //
                                    0x1380, 0x13A0, 0x13C0, //
                                    0x13E0, 0x0EE0, 0x1400, //
                                    0x1420, 0x1440, 0x1480};
constexpr std::uint16_t write7[] = {3,      3,              //
                                    0x1380, 0x13A0, 0x13C0, //
                                    0x13E0, 0x17C0, 0x1400, //
                                    0x1420, 0x1440, 0x1480};
constexpr std::uint16_t write8[] = {3,      3,              //
                                    0x07E0, 0x0200, 0x07E0, //
                                    0x07E0, 0x0200, 0x07E0, //
                                    0x07E0, 0x0200, 0x07E0};
// write9 to write12 mix R and O with other codes; the two paired with closedLeft keep rock down
// their left column, the two paired with closedRight down their right column.
constexpr std::uint16_t write9[] = {3, 4,         //
                                    R, R,      R, //
                                    R, O,      O, //
                                    R, 0x22C0, O, //
                                    R, 0x22C0, 0x22C0};
constexpr std::uint16_t write10[] = {3,      4,         //
                                     R,      R,      R, //
                                     O,      O,      R, //
                                     O,      0x22C0, R, //
                                     0x22C0, 0x22C0, R};
constexpr std::uint16_t write11[] = {4, 4,                 //
                                     R, 0x22C0, O,      O, //
                                     R, 0x22C0, O,      O, //
                                     R, 0x2300, 0x2360, O, //
                                     R, 0x2380, 0x23A0, O};
constexpr std::uint16_t write12[] = {4, 4,                 //
                                     O, O,      0x22C0, R, //
                                     O, O,      0x22C0, R, //
                                     O, 0x2340, 0x2360, R, //
                                     O, 0x2380, 0x2320, R};

// Placements: code, then centre, above, right, below, left.
constexpr WeightedActive table1Rows[] = {
    {1, 0, {0x3000, O, O, O, Any, O}},  {3, 0, {0x3015, O, O, O, Any, O}},
    {5, 0, {0x3018, O, O, O, Any, O}},  {6, 0, {0x3029, O, O, O, Any, O}},
    {9, 0, {0x301D, O, O, O, Any, O}},  {12, 0, {0x301E, O, O, O, Any, O}},
    {14, 0, {0x301F, O, O, O, Any, O}}, {16, 0, {0x3023, O, O, O, Any, O}},
    {19, 0, {0x302D, O, O, O, Any, O}}, {21, 0, {0x302E, O, O, O, Any, O}},
    {24, 0, {0x3050, O, O, O, Any, O}}, {26, 0, {0x3051, O, O, O, Any, O}},
    {28, 0, {0x3052, O, O, O, Any, O}}, {30, 0, {0x3053, O, O, O, Any, O}},
    {33, 0, {0x3054, O, O, O, Any, O}}, {36, 0, {0x3055, O, O, O, Any, O}},
    {39, 0, {0x3056, O, O, O, Any, O}},
};

// Draws 0 to 2 pick the first row, and each later row takes the draws above the previous lastDraw,
// so 0x3022 and 0x3013 get one draw each out of 30. No row asks for more than one rock neighbour.
constexpr WeightedActive table2Rows[] = {
    {2, 0, {0x3024, O, R, O, O, O}},  {6, 0, {0x3017, O, O, R, O, O}},
    {10, 0, {0x3016, O, O, O, O, R}}, {14, 0, {0x3010, O, O, O, R, O}},
    {17, 0, {0x300B, O, O, O, O, O}}, {19, 0, {0x300C, O, O, O, O, O}},
    {21, 0, {0x300D, O, O, O, R, O}}, {23, 0, {0x303C, O, O, O, R, O}},
    {25, 0, {0x300E, O, O, O, R, O}}, {27, 0, {0x303B, O, O, O, R, O}},
    {28, 0, {0x3022, O, O, O, O, O}}, {29, 0, {0x3013, O, O, O, O, O}},
};

// Each row covers exactly one draw of 0 to 10. Rows with extraDraw 10 or 20 also need
// randomMod(extraDraw) to give 0, so 0x3057 and 0x3058 pass on a try with chance 1/11 x 1/10 =
// 1/110 and 0x302C with 1/220. The last row wants rock on four sides and open space below.
constexpr WeightedActive table3Rows[] = {
    {0, 0, {0x301C, O, O, O, R, R}},  {1, 0, {0x301B, O, O, R, R, O}},
    {2, 0, {0x3031, O, O, O, R, O}},  {3, 10, {0x3057, O, O, O, R, O}},
    {4, 0, {0x3009, O, O, O, O, R}},  {5, 0, {0x300A, O, O, R, O, O}},
    {6, 0, {0x3012, O, O, O, R, O}},  {7, 0, {0x3059, O, R, O, O, O}},
    {8, 10, {0x3058, O, O, O, R, O}}, {9, 20, {0x302C, O, O, O, R, O}},
    {10, 0, {0x302A, R, R, R, O, R}},
};

} // namespace

// Steps are column then row, with rows growing downward, so up is rowStep -1; the four carve codes
// are the same four codes backdropPattern is laid from.
const MazeDirection mazeDirections[4] = {
    {1, 0, 0x1180},  // right
    {0, 1, 0x11A0},  // down
    {-1, 0, 0x11C0}, // left
    {0, -1, 0x11E0}, // up
};

// Dead ends are 3 x 5 with a one-cell open column down the middle, shut by rock on the top row in
// deadEndTop and on the bottom row in deadEndBottom; wallBlock is the same size, all rock.
const std::uint16_t deadEndTop[] = {3, 5, R, R, R, R, O, R, R, O, R, R, O, R, R, O, R};
const std::uint16_t deadEndBottom[] = {3, 5, R, O, R, R, O, R, R, O, R, R, O, R, R, R, R};
const std::uint16_t wallBlock[] = {3, 5, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R};

// Kinds 0 and 1 match a corridor, 2 to 8 match floors of width 5, 4 and 3, and 9 to 12 match the
// boxed pieces.
const BackgroundKind backgroundKinds[BackgroundKindCount] = {
    {corridor, write0},     {corridor, write1},   {floor5, write2},       {floor5, write3},
    {floor4, write4},       {floor4, write5},     {floor3, write6},       {floor3, write7},
    {floor3, write8},       {closedLeft, write9}, {closedRight, write10}, {closedLeft, write11},
    {closedRight, write12},
};

// Each drawRange is one past its last row's lastDraw (39, 29, 10), so every draw from
// randomMod(drawRange) falls within some row's bound. In table1 a row spans one to three draws: 0
// or 1 gives 0x3000, 2 or 3 gives 0x3015, only 6 gives 0x3029.
const ActivesTable activesTable1 = {40, static_cast<int>(std::size(table1Rows)), table1Rows};
const ActivesTable activesTable2 = {30, static_cast<int>(std::size(table2Rows)), table2Rows};
const ActivesTable activesTable3 = {11, static_cast<int>(std::size(table3Rows)), table3Rows};

// Walks to the first row whose lastDraw is at least draw, so rows must be sorted by rising
// lastDraw. Trace in table2 with draw 5: 2 < 5 moves on, 6 >= 5 stops at row 1, code 0x3017.
const WeightedActive& activeForDraw(const ActivesTable& table, int draw) {
    // The walk stops at the last row, so a draw above every lastDraw returns the final row instead
    // of reading past the array.
    int row = 0;
    while (row < table.rowCount - 1 && table.rows[row].lastDraw < draw) ++row;
    return table.rows[row];
}

// Index is the sum of the bits of the rock neighbours. Rock above and below gives 1 + 8 = 9, code
// 0x2A20; rock on all four sides gives 15, the plain rock code, the same as index 0 with no rock
// neighbour.
const CellCode wallEdgeTable[16] = {
    0x2A80, 0x2B40, 0x2AA0, 0x2A60, 0x2AC0, 0x2A40, 0x29E0, 0x29E0,
    0x2B20, 0x2A20, 0x2A00, 0x2A20, 0x29C0, 0x2A20, 0x29E0, 0x2A80,
};

// With an index spread evenly over 0 to 2, entries 0 and 2 make 0x2680 come up two times in three.
const CellCode wallTextureCodes[3] = {0x2680, 0x26A0, 0x2680};

// Row by row, five codes a row.
const CellCode backdropPattern[BackdropCols * BackdropRows] = {
    0x1180, 0x1180, 0x11A0, 0x11C0, 0x11E0, //
    0x11A0, 0x11E0, 0x1180, 0x11C0, 0x11C0, //
    0x11E0, 0x11E0, 0x11C0, 0x11A0, 0x1180, //
    0x11C0, 0x1180, 0x11E0, 0x11A0, 0x11A0,
};
