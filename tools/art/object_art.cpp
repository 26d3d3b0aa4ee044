// Object pictures: bright symbols on black, so that techbots, bonuses and
// food stand out from walls and backgrounds. Each picture follows the
// character the printed map shows for it: robots where it prints a yen sign,
// gems where it prints a block, food where it prints an infinity sign, and
// the character itself, drawn large, elsewhere.
#include <cmath>
#include <cstring>

#include "tools/art/object_glyphs.h"
#include "tools/art/tile_art.h"
#include "tools/art/tile_painter.h"

namespace {

// What each object prints as, from picture 384 on.
constexpr const char* Kinds[91] = {
    "gem",    "^",     "<",     "<",     ">",     ">",    "gem",   "A",     "gem",   "~",
    "~",      "robot", "robot", "robot", "robot", "not",  "robot", "X",     "gem",   "robot",
    "medium", "food",  "robot", "robot", "food",  "line", "equiv", "S",     "S",     "gem",
    "gem",    "gem",   "key",   "pole",  "robot", "gem",  "c",     "light", "light", "light",
    "mark",   "food",  "upper", "pole",  "teeup", "gem",  "gem",   "omega", "omega", "*",
    "cross",  "key",   "phi",   "phi",   "-",     "V",    "O",     "R",     "N",     "robot",
    "robot",  "mark",  "mark",  "mark",  "mark",  "mark", "robot", "robot", "key",   "key",
    "key",    "key",   "phi",   "phi",   "phi",   "phi",  "pole",  "pole",  "pole",  "pole",
    "gem",    "food",  "food",  "gem",   "gem",   "gem",  "gem",   "*",     "teeup", "teedown",
    "medium",
};

constexpr std::uint8_t Bright[7] = {14, 11, 10, 12, 13, 9, 15};

// Dark partner of a bright colour, for shading.
std::uint8_t shadeOf(std::uint8_t colour) {
    return colour == 15 ? 7 : colour - 8;
}

const char* const RobotBoxy[16] = {
    ".......AA.......", "........A.......", "....BBBBBBBB....", "...BWWWWWWWWB...",
    "...BWEEWWEEWB...", "...BWEEWWEEWB...", "...BWWWWWWWWB...", "....BBBBBBBB....",
    "..BBBBBBBBBBBB..", ".BBDBBBBBBBBDBB.", ".BBDBBLLLLBBDBB.", ".BBDBBBBBBBBDBB.",
    "..BBBBBBBBBBBB..", "..DDDDDDDDDDDD..", ".DLDLDLDLDLDLDD.", "..DDDDDDDDDDDD..",
};

const char* const RobotWalker[16] = {
    "......A..A......", "......A..A......", ".....BBBBBB.....", "....BBBBBBBB....",
    "...BBEEBBEEBB...", "...BBEEBBEEBB...", "...BBBBBBBBBB...", "....BBWWWWBB....",
    ".....BBBBBB.....", "...DBBBBBBBBD...", "..D.BBLLLLBB.D..", "..D.BBBBBBBB.D..",
    ".....B....B.....", ".....B....B.....", "....BB....BB....", "...DDD....DDD...",
};

const char* const Key[16] = {
    "................", "................", "................", "................",
    "..KKKK..........", ".KKWKKK.........", "KK....KKKKKKKKKK", "KK....KKKKKKKKKK",
    ".KK..KK....KK.KK", "..KKKK.....KK.KK", "................", "................",
    "................", "................", "................", "................",
};

void robot(TilePicture& p, int k) {
    std::uint8_t body = Bright[(k / 2) % 7];
    std::uint8_t eyes = body == 12 ? 14 : 12;
    paintTemplate(p, k % 2 ? RobotWalker : RobotBoxy,
                  {{'B', body}, {'W', 0}, {'E', eyes}, {'A', 14}, {'D', 8}, {'L', 15}});
}

void gem(TilePicture& p, int k) {
    int shape = k % 4;
    std::uint8_t c = Bright[(2 * (k / 4) + shape) % 7];
    std::uint8_t dark = shadeOf(c);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double dx = x - 7.5, dy = y - 7.5;
            double ax = std::fabs(dx), ay = std::fabs(dy);
            bool in = false;
            if (shape == 0) in = ax + ay <= 7.5;
            if (shape == 1) in = dx * dx + dy * dy <= 42;
            if (shape == 2) in = ax <= 5.5 && ay <= 5.5;
            if (shape == 3) in = (ax + ay <= 7.5 && (ax <= 1 || ay <= 1)) || ax + ay <= 4;
            if (in) p.set(x, y, dx + dy > 1 ? dark : c);
        }
    p.set(5, 5, 15);
    p.set(6, 5, 15);
    p.set(5, 6, 15);
}

void food(TilePicture& p, int k) {
    switch (k) {
    case 0: // cherries
        drawLine(p, 4, 9, 9, 2, 10);
        drawLine(p, 11, 9, 9, 2, 10);
        fillRect(p, 9, 1, 11, 2, 2);
        fillDisc(p, 4.5, 11.5, 3.5, 12);
        fillDisc(p, 11.5, 11.5, 3.5, 12);
        p.set(3, 10, 15);
        p.set(10, 10, 15);
        break;
    case 1: // apple
        fillDisc(p, 8, 9.5, 6, 10);
        fillDisc(p, 9.5, 11, 3.5, 2);
        fillRect(p, 8, 1, 8, 4, 6);
        fillRect(p, 9, 2, 11, 3, 10);
        p.set(5, 7, 15);
        break;
    case 2: // a leg of meat
        fillDisc(p, 6, 6.5, 5, 6);
        fillDisc(p, 5.5, 6, 3.5, 12);
        drawLine(p, 9, 10, 13, 14, 15);
        drawLine(p, 10, 10, 14, 14, 15);
        fillRect(p, 13, 13, 15, 15, 15);
        break;
    case 3: // ice cream
        fillDisc(p, 8, 5.5, 4.5, 13);
        p.set(6, 3, 15);
        for (int y = 9; y < 16; ++y) fillRect(p, 4 + (y - 9) / 2, y, 11 - (y - 9) / 2, y, 14);
        for (int y = 10; y < 16; y += 2) p.set(8, y, 6);
        break;
    default: // cake
        fillRect(p, 2, 8, 13, 14, 14);
        fillRect(p, 2, 11, 13, 11, 12);
        fillRect(p, 2, 6, 13, 7, 15);
        fillDisc(p, 8, 3.5, 2, 12);
        fillRect(p, 2, 15, 13, 15, 6);
        break;
    }
}

void key(TilePicture& p, int k) {
    paintTemplate(p, Key, {{'K', Bright[k % 7]}, {'W', 15}});
}

void pole(TilePicture& p, int k) {
    std::uint8_t c = Bright[(k + 3) % 7];
    fillRect(p, 7, 0, 8, 15, c);
    fillRect(p, 6, 0, 6, 15, shadeOf(c));
    fillRect(p, 4, 0, 11, 1, 15);
    fillRect(p, 4, 14, 11, 15, 15);
}

// Markers the player never sees drawn in the game: a dotted frame.
void mark(TilePicture& p, int k) {
    std::uint8_t c = Bright[k % 7];
    for (int i = 1; i < 15; i += 2) {
        p.set(i, 1, c);
        p.set(i, 14, c);
        p.set(1, i, c);
        p.set(14, i, c);
    }
    fillRect(p, 7, 5, 8, 10, c);
    fillRect(p, 5, 7, 10, 8, c);
}

} // namespace

TilePicture drawObjectTile(int index) {
    TilePicture p;
    int local = index - 384;
    const char* kind = Kinds[local];
    int k = 0; // which of the pictures of this kind
    for (int i = 0; i < local; ++i)
        if (std::strcmp(Kinds[i], kind) == 0) ++k;
    if (std::strcmp(kind, "robot") == 0)
        robot(p, k);
    else if (std::strcmp(kind, "gem") == 0)
        gem(p, k);
    else if (std::strcmp(kind, "food") == 0)
        food(p, k);
    else if (std::strcmp(kind, "key") == 0)
        key(p, k);
    else if (std::strcmp(kind, "pole") == 0)
        pole(p, k);
    else if (std::strcmp(kind, "mark") == 0)
        mark(p, k);
    else if (const ObjectGlyph* glyph = findObjectGlyph(kind)) {
        // One colour per character, the next ones for its later pictures.
        int base = static_cast<unsigned char>(kind[0]) + static_cast<int>(std::strlen(kind));
        // The crossing is yellow, the colour the zoomed-out map gives it.
        std::uint8_t colour = std::strcmp(kind, "cross") == 0 ? 14 : Bright[(base + k) % 7];
        paintGlyph(p, glyph->rows, 1, 1, colour);
    }
    return p;
}
