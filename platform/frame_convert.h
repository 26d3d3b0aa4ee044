// Turning the framebuffer into 32-bit pixels for a window, the mouse pointer
// drawn over them, and whole-factor scaling. Portable, so tests and
// benchmarks can use it.
#pragma once

#include <cstdint>

// Writes the framebuffer as 0xFFRRGGBB pixels through `palette` (16 entries,
// 0x00RRGGBB) into `dst`, whose rows are `dstPitchPixels` apart.
void convertFrame(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* palette);

// Writes the part of the framebuffer from (left, top) up to but not
// including (right, bottom) into the same place of `dst` (a picture of the
// framebuffer's size, rows `dstPitchPixels` apart), each colour number as
// its entry of `pixels` (16 values, taken as they are). The columns are
// widened to multiples of 16 where the fast path needs it.
void convertFrameRect(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* pixels, int left,
                      int top, int right, int bottom);

// Size of the pointer picture; its hot spot is the top-left pixel.
constexpr int PointerWidth = 11, PointerHeight = 17;

// Draws the arrow pointer with its tip at (x, y) over 32-bit pixels of the
// framebuffer's size (rows `dstPitchPixels` apart): outline in `outline`,
// inside in `inside`, clipped to the screen.
void drawPointer(std::uint32_t* dst, int dstPitchPixels, int x, int y,
                 std::uint32_t outline = 0xFF000000u, std::uint32_t inside = 0xFFFFFFFFu);

// Copies the part of `src` from (left, top) up to but not including
// (right, bottom) into `dst`, every pixel as a square of scale x scale, the
// copy of (0, 0) at dst's first pixel.
void scalePixels(const std::uint32_t* src, int srcPitchPixels, int left, int top, int right,
                 int bottom, int scale, std::uint32_t* dst, int dstPitchPixels);
