/*
 * Implements the 16-colour drawing kit in software over the shared byte framebuffer and one
 * file-wide drawing state. setcolor, setfillstyle, setlinestyle and setwritemode only record
 * settings, which bar, line, rectangle and outtextxy read on each later call. resetGraphics clears
 * both the screen and the state. Most drawing calls bump the version counter before they clip, so
 * even a call that draws nothing counts as a change; putpixel bumps it only when it writes, and
 * getimage and getpixel never do. getimage and putimage share one planar record layout, read back
 * through imagePixel.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/font_8x8.h"

std::uint8_t framebuffer[ScreenHeight][ScreenWidth];

const std::uint32_t egaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr std::uint8_t closeDotRows[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
constexpr unsigned dottedPattern = 0xCCCC;

// resetGraphics assigns a fresh GraphicsState, so these initialisers are the defaults it restores.
struct GraphicsState {
    std::uint8_t color = 15;
    int fillStyle = 1;
    std::uint8_t fillColor = 15;
    bool dotted = false;
    bool thick = false;
    bool xorMode = false;
};

GraphicsState state;
// Unsigned, so after 4294967295 changes it wraps to 0 instead of overflowing.
std::uint32_t version = 0;

bool onScreen(int x, int y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

void plot(int x, int y) {
    if (!onScreen(x, y)) return;
    std::uint8_t& p = framebuffer[y][x];
    // In XOR mode, plotting the same pixel twice restores it: 5 ^ 3 = 6, then 6 ^ 3 = 5.
    p = state.xorMode ? static_cast<std::uint8_t>(p ^ state.color) : state.color;
}

// Coordinates past the 16-bit range the callers use would only make the
// line loop long; they are held to that range.
int clampCoordinate(int v) {
    // With every coordinate in -32768..32767, a difference such as x2 - x1 stays within int and a
    // line has at most 65536 steps.
    return std::clamp(v, -32768, 32767);
}

} // namespace

std::uint32_t framebufferVersion() {
    return version;
}
void markFramebufferChanged() {
    ++version;
}

void resetGraphics() {
    std::memset(framebuffer, 0, sizeof framebuffer);
    state = GraphicsState{};
    markFramebufferChanged();
}

void setcolor(int color) {
    state.color = static_cast<std::uint8_t>(color & 15);
}
int getcolor() {
    return state.color;
}

void setfillstyle(int style, int color) {
    state.fillStyle = style;
    state.fillColor = static_cast<std::uint8_t>(color & 15);
}

void bar(int left, int top, int right, int bottom) {
    // Corners may come in either order. After the clipping below, left > right or top > bottom
    // means the bar missed the screen.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, ScreenWidth - 1);
    bottom = std::min(bottom, ScreenHeight - 1);
    // Marked before the early return, so a bar wholly off screen still counts as a change.
    markFramebufferChanged();
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) {
        std::uint8_t* row = framebuffer[y];
        // Close dots write colour 0 for clear pattern bits rather than leaving the old pixels.
        if (state.fillStyle == 11) {
            const unsigned bits = closeDotRows[y & 7];
            for (int x = left; x <= right; ++x)
                row[x] = ((bits >> (7 - (x & 7))) & 1) ? state.fillColor : 0;
        } else {
            // Style 0 fills with colour 0; every style other than 0 and 11 fills solid.
            const std::uint8_t c = state.fillStyle == 0 ? 0 : state.fillColor;
            std::memset(row + left, c, static_cast<std::size_t>(right - left + 1));
        }
    }
}

void setlinestyle(int style, unsigned /*pattern*/, int thickness) {
    state.dotted = style == 1;
    // Any thickness other than 3 gives one-pixel lines.
    state.thick = thickness == 3;
}

void setwritemode(int mode) {
    state.xorMode = mode == 1;
}

void line(int x1, int y1, int x2, int y2) {
    x1 = clampCoordinate(x1);
    y1 = clampCoordinate(y1);
    x2 = clampCoordinate(x2);
    y2 = clampCoordinate(y2);
    markFramebufferChanged();
    // Bresenham's algorithm, stepping once per pixel along the longer axis. steps = max(dx, dy)
    // gives steps + 1 pixels, so both ends are drawn.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 <= x2 ? 1 : -1, sy = y1 <= y2 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int steps = xMajor ? dx : dy;
    // Whole lines off the screen (thick ones reach one pixel further) are skipped.
    if (std::max(x1, x2) < -1 || std::min(x1, x2) > ScreenWidth || std::max(y1, y2) < -1 ||
        std::min(y1, y2) > ScreenHeight)
        return;
    int x = x1, y = y1;
    // The error starts at half the major length, so the minor step falls midway. From (0,0) to
    // (4,2) the error goes 2, 0, -2 (y becomes 1, error 2), 0, -2 (y becomes 2), plotting (0,0),
    // (1,0), (2,1), (3,1), (4,2).
    int error = (xMajor ? dx : dy) / 2;
    // Off-screen parts of a visible line are still walked; plot drops those pixels one by one.
    for (int i = 0; i <= steps; ++i) {
        // The pattern runs from the line's first pixel, most significant bit first.
        const bool on = !state.dotted || ((dottedPattern >> (15 - (i & 15))) & 1);
        if (on) {
            plot(x, y);
            // The extra pixels go across the stepping direction: above and below for mostly
            // horizontal lines, left and right otherwise.
            if (state.thick) {
                if (xMajor) {
                    plot(x, y - 1);
                    plot(x, y + 1);
                } else {
                    plot(x - 1, y);
                    plot(x + 1, y);
                }
            }
        }
        if (xMajor) {
            x += sx;
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        } else {
            y += sy;
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
}

// A one-row rectangle gets only its top line. With two rows, the top and bottom lines already
// cover it, so no sides are drawn.
void rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    line(left, top, right, top);
    if (bottom == top) return;
    line(left, bottom, right, bottom);
    if (bottom - top < 2) return;
    // The sides leave out the corners so an XOR outline covers each pixel once.
    line(left, top + 1, left, bottom - 1);
    // A one-column rectangle has a single side, so it is drawn once and not XORed away.
    if (right != left) line(right, top + 1, right, bottom - 1);
}

void outtextxy(int x, int y, const char* text) {
    markFramebufferChanged();
    // The pen moves 8 pixels per character, skipped ones included, so the characters after them
    // stay in place.
    for (; *text != '\0'; ++text, x += 8) {
        const std::uint8_t* glyph = fontGlyph(static_cast<unsigned char>(*text));
        // Characters wholly left of the screen (x <= -8) or right of it are skipped; partly
        // visible ones are clipped pixel by pixel.
        if (glyph == nullptr || x >= ScreenWidth || x <= -8) continue;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (((glyph[row] >> (7 - col)) & 1) && onScreen(x + col, y + row))
                    framebuffer[y + row][x + col] = state.color;
    }
}

int textwidth(const char* text) {
    return 8 * static_cast<int>(std::strlen(text));
}

// Unlike the other drawing calls, this marks a change only when a pixel is actually written.
void putpixel(int x, int y, int color) {
    if (!onScreen(x, y)) return;
    framebuffer[y][x] = static_cast<std::uint8_t>(color & 15);
    markFramebufferChanged();
}

int getpixel(int x, int y) {
    return onScreen(x, y) ? framebuffer[y][x] : 0;
}

unsigned imagesize(int left, int top, int right, int bottom) {
    // Absolute sizes make corner order irrelevant. A 10 x 3 area needs 4 + 3 * 4 * 2 + 2 = 30
    // bytes.
    const unsigned width = static_cast<unsigned>(std::abs(right - left)) + 1;
    const unsigned height = static_cast<unsigned>(std::abs(bottom - top)) + 1;
    return 4 + height * 4 * ((width + 7) / 8) + 2;
}

void getimage(int left, int top, int right, int bottom, void* buffer) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int width = right - left + 1, height = bottom - top + 1;
    const int rowBytes = (width + 7) / 8;
    auto* out = static_cast<std::uint8_t*>(buffer);
    out[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
    out[1] = static_cast<std::uint8_t>((width - 1) >> 8);
    out[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
    out[3] = static_cast<std::uint8_t>((height - 1) >> 8);
    std::uint8_t* p = out + 4;
    for (int r = 0; r < height; ++r) {
        // Each row's four planes are zeroed first because pixel bits are only ORed in.
        std::memset(p, 0, static_cast<std::size_t>(4 * rowBytes));
        for (int c = 0; c < width; ++c) {
            // getpixel gives 0 off screen, so those pixels are saved as colour 0.
            const int colour = getpixel(left + c, top + r);
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (c & 7));
            // Planes are stored 3, 2, 1, 0 within each row.
            for (int plane = 3; plane >= 0; --plane)
                if ((colour >> plane) & 1) p[(3 - plane) * rowBytes + c / 8] |= mask;
        }
        p += 4 * rowBytes;
    }
    // The two zero bytes after the last row are the + 2 counted by imagesize.
    p[0] = p[1] = 0;
}

void putimage(int x, int y, const void* buffer, int mode) {
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    // The header stores each size minus one, so bytes 0x0F, 0x00 mean 16 columns.
    const int width = (in[0] | (in[1] << 8)) + 1;
    const int height = (in[2] | (in[3] << 8)) + 1;
    const int rowBytes = (width + 7) / 8;
    const std::uint8_t* p = in + 4;
    markFramebufferChanged();
    // p moves on for every row, including rows skipped off screen, so later rows read their own
    // planes.
    for (int r = 0; r < height; ++r, p += 4 * rowBytes) {
        const int sy = y + r;
        if (sy < 0 || sy >= ScreenHeight) continue;
        for (int c = 0; c < width; ++c) {
            const int sx = x + c;
            if (sx < 0 || sx >= ScreenWidth) continue;
            const int colour = imagePixel(p, rowBytes, c);
            std::uint8_t& dst = framebuffer[sy][sx];
            switch (mode) {
            case 1:
                dst = static_cast<std::uint8_t>(dst ^ colour);
                break;
            case 2:
                dst = static_cast<std::uint8_t>(dst | colour);
                break;
            case 3:
                dst = static_cast<std::uint8_t>(dst & colour);
                break;
            case 4:
                // Mode 4 ignores the old pixel: colour 5 becomes ~5 & 15 = 10.
                dst = static_cast<std::uint8_t>(~colour & 15);
                break;
            default:
                dst = static_cast<std::uint8_t>(colour);
                break;
            }
        }
    }
}
