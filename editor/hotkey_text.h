// Texts with a marked hotkey letter: "~" switches the marking on and off and
// is never drawn ("Save ~A~s"). The menu titles and menu entries use them.
#pragma once

#include <cstdint>

// Pixels from one character to the next in menus, titles and messages.
constexpr int HotkeyCharAdvance = 9;

// The number of characters that are drawn, i.e. all but the "~".
std::int16_t hotkeyTextLength(const char* text);

// Draws the text with its top-left at (x, y): plain characters black, marked
// ones white over a black shadow one pixel down and right. Leaves the colour
// at 0 or 15; callers set their own before drawing.
void drawHotkeyText(int x, int y, const char* text);
