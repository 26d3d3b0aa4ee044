// The characters the IBM PC showed for each byte (code page 437), so a map
// print can be read on a terminal of today.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode character of every byte 0..255. Bytes 1..31 and 127 are the
// PC's glyphs (smiling faces, card suits, arrows, the house); byte 0 and 255
// are blanks.
extern const char16_t codePage437[256];

// The bytes as UTF-8 text: CR LF becomes LF and every other byte its glyph.
std::string codePage437ToUtf8(const std::uint8_t* bytes, std::size_t size);
