// A headless editor screen for the interaction tests: grids allocated,
// settings at their defaults, graphics on over a patterned backdrop, the
// pointer shown, the UI hooks installed, and helpers to script input and
// compare pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

using Picture = std::vector<std::uint8_t>;

class InteractionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The whole framebuffer, row by row.
Picture snapshot();
// The rectangle (edges included) of the framebuffer.
Picture region(int left, int top, int right, int bottom);
// Puts the picture back (a snapshot).
void restore(const Picture& screen);
// Keys as readKey gives them, in order.
void keys(std::initializer_list<int> codes);
// Reads the mouse once, as the main loop does before it opens a menu.
void pointerAt(int x, int y, int buttons);

// Paints a backdrop where every pixel differs from its neighbours, and the
// message area grey as on the real top bar, so a restored screen is checked
// pixel by pixel.
void paintBackdrop();
