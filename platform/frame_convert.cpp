/*
 * Converts the colour-number framebuffer into 32-bit window pixels, draws the arrow pointer over
 * them and scales them by whole factors. convertFrame builds a 16-entry lookup of opaque pixels
 * from a palette and hands it to convertFrameRect. convertFrameRect clips the rectangle, widens it
 * to 16-column boundaries, and then uses the SSSE3 path when the CPU has it or the plain per-pixel
 * loop otherwise. Both paths index the lookup with the low four bits of each framebuffer byte, so
 * they give the same pixels. scalePixels and drawPointer work on already converted pixels and
 * share no state with the conversion.
 */
#include "platform/frame_convert.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// The part of the framebuffer to convert: rows top..bottom-1, columns
// left..right-1 with left and right multiples of 16.
struct Span {
    int left, top, right, bottom;
};

// Each pixel becomes lookup[byte & 15] at the same (x, y) in dst as in the framebuffer, so dst
// must hold at least span.bottom rows of span.right pixels.
void convertRowsPlain(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* lookup,
                      Span span) {
    for (int y = span.top; y < span.bottom; ++y) {
        const std::uint8_t* src = framebuffer[y];
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
        for (int x = span.left; x < span.right; ++x) out[x] = lookup[src[x] & 15];
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels at a time: one byte shuffle per colour channel looks up all
// sixteen colour numbers at once, and two rounds of interleaving lay the
// channels out as 32-bit pixels. About four times the plain loop's speed.
__attribute__((target("ssse3"))) void convertRowsSsse3(std::uint32_t* dst, int dstPitchPixels,
                                                       const std::uint32_t* lookup, Span span) {
    // Splits each 32-bit lookup entry into four byte tables, one per byte position, so a byte
    // shuffle can index each. For entry 0xFFAA5500, blue gets 0x00, green 0x55, red 0xAA and top
    // 0xFF.
    alignas(16) std::uint8_t blue[16], green[16], red[16], top[16];
    for (int i = 0; i < 16; ++i) {
        blue[i] = static_cast<std::uint8_t>(lookup[i]);
        green[i] = static_cast<std::uint8_t>(lookup[i] >> 8);
        red[i] = static_cast<std::uint8_t>(lookup[i] >> 16);
        top[i] = static_cast<std::uint8_t>(lookup[i] >> 24);
    }
    const __m128i blueTable = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
    const __m128i greenTable = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
    const __m128i redTable = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
    const __m128i topTable = _mm_load_si128(reinterpret_cast<const __m128i*>(top));
    // Masking keeps the result equal to the plain loop for any byte: a shuffle index with its top
    // bit set would otherwise give 0 in every channel.
    const __m128i lowNibble = _mm_set1_epi8(15);
    for (int y = span.top; y < span.bottom; ++y) {
        const std::uint8_t* src = framebuffer[y];
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
        // Reads and writes 16 pixels per step. span.left and span.right are multiples of 16, and
        // so is ScreenWidth (640), so a step never runs past the row.
        for (int x = span.left; x < span.right; x += 16) {
            __m128i index = _mm_and_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), lowNibble);
            __m128i b = _mm_shuffle_epi8(blueTable, index);
            __m128i g = _mm_shuffle_epi8(greenTable, index);
            __m128i r = _mm_shuffle_epi8(redTable, index);
            __m128i alpha = _mm_shuffle_epi8(topTable, index);
            // The byte interleave pairs blue with green and red with top as 16-bit values, pixels
            // 0..7 in the low halves and 8..15 in the high. The 16-bit interleave below then forms
            // B, G, R, top per pixel, which is 0xTTRRGGBB in memory order.
            __m128i blueGreenLow = _mm_unpacklo_epi8(b, g), blueGreenHigh = _mm_unpackhi_epi8(b, g);
            __m128i redAlphaLow = _mm_unpacklo_epi8(r, alpha);
            __m128i redAlphaHigh = _mm_unpackhi_epi8(r, alpha);
            __m128i* o = reinterpret_cast<__m128i*>(out + x);
            // The four stores write pixels 0-3, 4-7, 8-11 and 12-15 in that order.
            _mm_storeu_si128(o, _mm_unpacklo_epi16(blueGreenLow, redAlphaLow));
            _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(blueGreenLow, redAlphaLow));
            _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(blueGreenHigh, redAlphaHigh));
            _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(blueGreenHigh, redAlphaHigh));
        }
    }
}
#endif

} // namespace

void convertFrameRect(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* pixels, int left,
                      int top, int right, int bottom) {
    // Left is rounded down and right rounded up to a multiple of 16, and both are then clipped to
    // the screen. For left 5 and right 20 the span becomes columns 0..31. Top and bottom are only
    // clipped.
    Span span{std::max(0, left) & ~15, std::max(0, top), std::min(ScreenWidth, (right + 15) & ~15),
              std::min(ScreenHeight, bottom)};
    // A rectangle that is empty or wholly off screen writes nothing.
    if (span.left >= span.right || span.top >= span.bottom) return;
#if defined(__x86_64__) || defined(__i386__)
    // The CPU check runs on the first call only; its answer is kept for the rest of the process.
    static const bool haveSsse3 = __builtin_cpu_supports("ssse3");
    if (haveSsse3) {
        convertRowsSsse3(dst, dstPitchPixels, pixels, span);
        return;
    }
#endif
    convertRowsPlain(dst, dstPitchPixels, pixels, span);
}

void convertFrame(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* palette) {
    std::uint32_t lookup[16];
    // Forces the top byte to 0xFF so every pixel is opaque, whatever the palette's top bytes hold;
    // 0x0000AA becomes 0xFF0000AA.
    for (int i = 0; i < 16; ++i) lookup[i] = 0xFF000000u | palette[i];
    convertFrameRect(dst, dstPitchPixels, lookup, 0, 0, ScreenWidth, ScreenHeight);
}

// Destination row (y - top) * scale starts each block of rows, and with scale 1 a row is a plain
// copy. For scale 2, source pixel (left + 3, top + 1) fills dst columns 6..7 of rows 2..3.
void scalePixels(const std::uint32_t* src, int srcPitchPixels, int left, int top, int right,
                 int bottom, int scale, std::uint32_t* dst, int dstPitchPixels) {
    const int width = right - left;
    if (width <= 0 || bottom <= top) return;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* in = src + static_cast<std::ptrdiff_t>(y) * srcPitchPixels + left;
        std::uint32_t* first = dst + static_cast<std::ptrdiff_t>(y - top) * scale * dstPitchPixels;
        if (scale == 1) {
            std::memcpy(first, in, static_cast<std::size_t>(width) * 4);
            continue;
        }
        std::uint32_t* out = first;
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < scale; ++k) *out++ = in[x];
        // The other rows of the square are copies of the first.
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + static_cast<std::ptrdiff_t>(k) * dstPitchPixels, first,
                        static_cast<std::size_t>(width) * scale * 4);
    }
}

namespace {

// The arrow: 'X' outline (black), 'o' inside (white), '.' see-through.
constexpr const char* pointerRows[PointerHeight] = {
    "X..........", "XX.........", "XoX........", "XooX.......", "XoooX......", "XooooX.....",
    "XoooooX....", "XooooooX...", "XoooooooX..", "XooooooooX.", "XoooooXXXXX", "XooXooX....",
    "XoX.XooX...", "XX..XooX...", "X....XooX..", ".....XooX..", "......XX...",
};

} // namespace

// Clipping is per pixel, so a pointer partly past any edge still draws its visible part. Cells
// marked '.' leave dst as it was. dst must be a picture of the screen's size.
void drawPointer(std::uint32_t* dst, int dstPitchPixels, int x, int y, std::uint32_t outline,
                 std::uint32_t inside) {
    for (int r = 0; r < PointerHeight; ++r) {
        const int py = y + r;
        if (py < 0 || py >= ScreenHeight) continue;
        for (int c = 0; c < PointerWidth; ++c) {
            const int px = x + c;
            if (px < 0 || px >= ScreenWidth) continue;
            const char cell = pointerRows[r][c];
            if (cell == '.') continue;
            dst[static_cast<std::ptrdiff_t>(py) * dstPitchPixels + px] =
                cell == 'X' ? outline : inside;
        }
    }
}
