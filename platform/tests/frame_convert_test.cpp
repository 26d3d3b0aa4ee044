/*
 * Tests for turning the framebuffer of palette indices into 32-bit pixels. convertFrame fills
 * whole rows at a given pitch, with an opaque top byte added to each 0xRRGGBB palette entry.
 * convertFrameRect converts only a rectangle, widened sideways to multiples of 16 columns, using
 * the caller's pixel table as given. scalePixels enlarges a region into square blocks, and
 * drawPointer draws an arrow that is clipped at the buffer's edges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_convert.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

TEST(FrameConvert, EveryPixelGoesThroughThePaletteIntoPitchedRows) {
    headlessReset();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            framebuffer[y][x] = static_cast<std::uint8_t>((x + 3 * y) & 15);
    const int pitch = ScreenWidth + 7;
    // The guard fills the buffer so that the 7 padding words at the end of each row can be checked
    // as untouched.
    const std::uint32_t guard = 0x12345678;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * ScreenHeight, guard);
    convertFrame(out.data(), pitch, egaPalette);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x)
            ASSERT_EQ(out[y * pitch + x], 0xFF000000u | egaPalette[(x + 3 * y) & 15]);
        ASSERT_EQ(out[y * pitch + ScreenWidth], guard); // the padding is left alone
    }
    EXPECT_EQ(egaPalette[6], 0xAA5500u);
    EXPECT_EQ(egaPalette[8], 0x555555u);
}

TEST(FrameConvert, APartOfThePictureConvertsOnlyThatPartInTheGivenPixels) {
    headlessReset();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            framebuffer[y][x] = static_cast<std::uint8_t>((x / 3 + y) & 15);
    std::uint32_t pixels[16];
    // Each index gets a distinct word: index 0 gets 0x01020304 and index 1 gets 0x02040608. These
    // words are written unchanged, with no alpha added.
    for (int i = 0; i < 16; ++i) pixels[i] = 0x01020304u * static_cast<std::uint32_t>(i + 1);
    const std::uint32_t untouched = 0xDEADBEEF;
    std::vector<std::uint32_t> out(ScreenWidth * ScreenHeight, untouched);
    // Columns 40..70 widen to the multiples of 16 around them: 32..79.
    convertFrameRect(out.data(), ScreenWidth, pixels, 40, 100, 71, 132);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            // Rows are not widened: 100 up to but not including 132, while the columns run 32 to
            // 79.
            const bool inside = x >= 32 && x < 80 && y >= 100 && y < 132;
            ASSERT_EQ(out[y * ScreenWidth + x], inside ? pixels[framebuffer[y][x]] : untouched)
                << x << "," << y;
        }
}

TEST(FrameConvert, ScalingMakesEachPixelASquare) {
    const int pitch = 4;
    const std::vector<std::uint32_t> src = {1, 2, 3, 4, 5, 6, 7, 8};
    // The right two pixels of both rows, three times as large.
    std::vector<std::uint32_t> out(6 * 7, 0);
    // The region is columns 2..3 and rows 0..1, scaled by 3 into a 7-wide output. Output (4,4)
    // comes from src[1*4 + 2 + 1] = 8, and column 6 stays 0.
    scalePixels(src.data(), pitch, 2, 0, 4, 2, 3, out.data(), 7);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint32_t want = x < 6 ? src[(y / 3) * pitch + 2 + x / 3] : 0;
            EXPECT_EQ(out[y * 7 + x], want) << x << "," << y;
        }
}

TEST(FrameConvert, PointerIsAnOutlinedArrowClippedAtTheEdges) {
    std::vector<std::uint32_t> out(ScreenWidth * ScreenHeight, 0xFF0000AAu);
    // The hot spot (100,50) is the tip of the arrow.
    drawPointer(out.data(), ScreenWidth, 100, 50);
    EXPECT_EQ(out[50 * ScreenWidth + 100], 0xFF000000u); // the tip is outline
    EXPECT_EQ(out[55 * ScreenWidth + 102], 0xFFFFFFFFu); // white inside
    EXPECT_EQ(out[50 * ScreenWidth + 101], 0xFF0000AAu); // see-through beside the tip
    EXPECT_EQ(out[49 * ScreenWidth + 100], 0xFF0000AAu); // nothing above the hot spot
    // At the bottom-right corner only the tip fits; nothing is written past the buffer.
    drawPointer(out.data(), ScreenWidth, 639, 479);
    EXPECT_EQ(out.back(), 0xFF000000u);
    // Completely off screen: no expectation follows, and the call must simply write nothing
    // outside the buffer.
    drawPointer(out.data(), ScreenWidth, -20, -30);
}

} // namespace
