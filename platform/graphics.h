// The drawing operations of the editor: a software version of the 640 x 480
// 16-colour graphics kit the editor was written for. Everything is drawn into
// `framebuffer`, colour numbers 0..15, in portable code; the display backend
// only shows it. All operations clip to the screen: nothing is ever written
// outside the framebuffer, whatever the coordinates.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int ScreenWidth = 640, ScreenHeight = 480;

// The screen: one colour number 0..15 per pixel, row by row.
extern std::uint8_t framebuffer[ScreenHeight][ScreenWidth];

// Counts changes to the framebuffer: every drawing operation increments it,
// so the display redraws only when it moved. Code that writes `framebuffer`
// directly calls markFramebufferChanged afterwards.
std::uint32_t framebufferVersion();
void markFramebufferChanged();

// The standard 16-colour palette, 0x00RRGGBB: 0 000000, 1 0000AA, 2 00AA00,
// 3 00AAAA, 4 AA0000, 5 AA00AA, 6 AA5500, 7 AAAAAA, 8 555555, 9 5555FF,
// 10 55FF55, 11 55FFFF, 12 FF5555, 13 FF55FF, 14 FFFF55, 15 FFFFFF.
extern const std::uint32_t egaPalette[16];

// Opens the display through the backend, clears the screen to colour 0 and
// sets the default state: colour 15, solid line one pixel thick, copy mode,
// solid fill in colour 15. Returns 0, or a non-zero error code when the
// display cannot be opened (graphresult gives the same value).
int initgraph();

// The result of the last initgraph: 0 when graphics are on.
int graphresult();

// Closes the display (back to the text screen). Harmless when not open.
void closegraph();

// Clears the screen to colour 0 and puts the drawing state to the defaults
// initgraph sets. The three above need a display backend; this and every
// operation below draw only into the framebuffer, so a program without a
// window (a picture renderer) links them alone.
void resetGraphics();

// Colour of lines, rectangle outlines and text; taken modulo 16.
void setcolor(int color);
int getcolor();

// Fill for bar: style 1 solid; style 11 close dots, the 8 x 8 pattern rows
// 0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0 aligned to the screen (row y mod 8, bit
// x mod 8 from the most significant bit), set bits in `color`, clear bits in
// colour 0. Style 0 fills with colour 0; any other style is taken as solid.
void setfillstyle(int style, int color);

// Fills the rectangle, edges included, with the fill style; no outline.
// Corners may be given in either order.
void bar(int left, int top, int right, int bottom);

// Line style: style 0 solid, style 1 dotted (the 16-bit pattern 0xCCCC, two
// pixels on, two off, starting at the line's first pixel); `pattern` is kept
// for the caller's sake but style 1 always uses 0xCCCC. Thickness 3 draws
// three pixels wide (one pixel either side of the line, across its main
// direction); 0 and 1 draw one pixel.
void setlinestyle(int style, unsigned pattern, int thickness);

// Write mode of lines and rectangles: 0 copy, 1 XOR (drawing the same line
// twice in XOR leaves the screen as it was). Bars, text and images always copy.
void setwritemode(int mode);

// A line from (x1, y1) to (x2, y2), both ends included, in the current
// colour, line style and write mode.
void line(int x1, int y1, int x2, int y2);

// The outline of the rectangle with the current colour, line style and
// write mode; each pixel is drawn once, so an XOR rectangle drawn twice
// leaves the screen as it was.
void rectangle(int left, int top, int right, int bottom);

// Text in the 8 x 8 font with its top-left pixel at (x, y), 8 pixels per
// character; only the glyph pixels are set, in the current colour, the
// background stays. Characters outside 32..126 draw as blanks.
void outtextxy(int x, int y, const char* text);

// Width in pixels of a text in the 8 x 8 font: 8 per character.
int textwidth(const char* text);

// One pixel; outside the screen putpixel does nothing and getpixel gives 0.
void putpixel(int x, int y, int color);
int getpixel(int x, int y);

// Bytes that getimage needs for the rectangle: 4 + height x 4 x ceil(width /
// 8) + 2, so 134 for a 16 x 16 area.
unsigned imagesize(int left, int top, int right, int bottom);

// Saves the rectangle into `buffer` (imagesize bytes) in the tile record
// layout: width - 1 and height - 1 as little-endian 16-bit values, then per
// row 4 bit planes in the order 3, 2, 1, 0, each ceil(width / 8) bytes with
// the most significant bit leftmost, then 2 bytes of zero. Pixels outside the
// screen are saved as colour 0.
void getimage(int left, int top, int right, int bottom, void* buffer);

// The colour of pixel `column` in one row of a saved image, whose bytes
// start at `row`: planes 3, 2, 1, 0 of `rowBytes` bytes each, the most
// significant bit leftmost. For code that reads tile records itself.
inline int imagePixel(const std::uint8_t* row, int rowBytes, int column) {
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (column & 7));
    int colour = 0;
    for (int plane = 3; plane >= 0; --plane)
        if (row[(3 - plane) * rowBytes + column / 8] & mask) colour |= 1 << plane;
    return colour;
}

// Puts a saved rectangle or a tile record back with its top-left corner at
// (x, y). Mode 0 copies, replacing every pixel; 1 XOR, 2 OR, 3 AND and 4 the
// inverted picture, as the graphics kit had them. The part outside the
// screen is dropped.
void putimage(int x, int y, const void* buffer, int mode);
