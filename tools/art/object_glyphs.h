// The 7 x 7 glyphs that the object pictures draw at double size, one for
// each character the printed map uses for objects. Our own lettering.
#pragma once

struct ObjectGlyph {
    const char* name;
    const char* rows[7];
};

// Looks a glyph up by name; null when there is none.
const ObjectGlyph* findObjectGlyph(const char* name);
