#include "platform/frame_convert.h"

#include "platform/graphics.h"

void convertFrame(std::uint32_t* dst, int dstPitchPixels, const std::uint32_t* palette) {
    std::uint32_t lookup[16];
    for (int i = 0; i < 16; ++i) lookup[i] = 0xFF000000u | palette[i];
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* src = framebuffer[y];
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
        for (int x = 0; x < ScreenWidth; ++x) out[x] = lookup[src[x] & 15];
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

void drawPointer(std::uint32_t* dst, int dstPitchPixels, int x, int y) {
    for (int r = 0; r < PointerHeight; ++r) {
        const int py = y + r;
        if (py < 0 || py >= ScreenHeight) continue;
        for (int c = 0; c < PointerWidth; ++c) {
            const int px = x + c;
            if (px < 0 || px >= ScreenWidth) continue;
            const char cell = pointerRows[r][c];
            if (cell == '.') continue;
            dst[static_cast<std::ptrdiff_t>(py) * dstPitchPixels + px] =
                cell == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
}
