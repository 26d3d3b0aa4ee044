// Turning the framebuffer into 32-bit pixels for a window, and the mouse
// pointer drawn over them. Portable, so tests and benchmarks can use it.
#pragma once

#include <cstdint>

// Writes the framebuffer as 0xFFRRGGBB pixels through `palette` (16 entries,
// 0x00RRGGBB) into `dst`, whose rows are `dstPitchPixels` apart.
void convertFrame(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* palette);

// Size of the pointer picture; its hot spot is the top-left pixel.
constexpr int PointerWidth = 11, PointerHeight = 17;

// Draws the arrow pointer with its tip at (x, y) over 32-bit pixels of the
// framebuffer's size (rows `dstPitchPixels` apart): black outline, white
// inside, clipped to the screen.
void drawPointer(std::uint32_t* dst, int dstPitchPixels, int x, int y);
