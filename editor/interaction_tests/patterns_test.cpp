#include "editor/patterns.h"

#include <gtest/gtest.h>

#include "editor/interaction_tests/interaction_fixture.h"
#include "editor/viewport.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

using Patterns = InteractionTest;

// Every cell of the active grid holds a code made from its position.
CellCode codeAt(int x, int y) {
    return static_cast<CellCode>(0x0100 + y * 128 + x);
}
void fillNumbered() {
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) setCell(x, y, codeAt(x, y));
}

TEST_F(Patterns, CaptureTakesTheRectangleWhateverTheCornerOrder) {
    fillNumbered();
    struct Case {
        int x1, y1, x2, y2;
        int left, top, width, height;
    };
    const Case cases[] = {
        {10, 5, 7, 2, 7, 2, 4, 4},      {7, 2, 10, 5, 7, 2, 4, 4},      {7, 5, 10, 2, 7, 2, 4, 4},
        {33, 44, 33, 44, 33, 44, 1, 1}, {0, 0, 127, 89, 0, 0, 128, 90},
    };
    for (const Case& c : cases) {
        capturePattern(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(patternSize.width, c.width);
        ASSERT_EQ(patternSize.height, c.height);
        for (int j = 0; j < c.height; ++j)
            for (int i = 0; i < c.width; ++i)
                ASSERT_EQ(getPatternCell(i, j), codeAt(c.left + i, c.top + j))
                    << "cell " << i << "," << j;
    }
}

TEST_F(Patterns, StampWritesEveryPatternCellThatLandsInTheGrid) {
    fillNumbered();
    capturePattern(0, 0, 9, 9); // 10 x 10, codes of the top-left corner
    struct Case {
        int x, y;
    };
    // Over the bottom-right edge, over the top-left edge, and inside.
    const Case cases[] = {{120, 85}, {-2, -3}, {50, 40}};
    for (const Case& c : cases) {
        fillGrid(0x1800);
        stampPattern(c.x, c.y);
        for (int y = 0; y < LevelRows; ++y)
            for (int x = 0; x < LevelCols; ++x) {
                const int i = x - c.x, j = y - c.y;
                const bool inside = i >= 0 && i < 10 && j >= 0 && j < 10;
                ASSERT_EQ(getCell(x, y), inside ? codeAt(i, j) : 0x1800)
                    << "stamp at " << c.x << "," << c.y << ", cell " << x << "," << y;
            }
    }
}

TEST_F(Patterns, PatternCapturedOnTheLibraryStampsOnTheWorkLevel) {
    swapScreens();
    ASSERT_EQ(activeGrid, libraryLevel);
    fillGrid(0x3032);
    setCell(4, 4, 0x2A80);
    capturePattern(3, 3, 4, 4);
    swapScreens();
    ASSERT_EQ(activeGrid, workLevel);
    stampPattern(0, 0);
    EXPECT_EQ(getCell(0, 0), 0x3032);
    EXPECT_EQ(getCell(1, 1), 0x2A80);
    EXPECT_EQ(getCell(2, 2), 0);
    EXPECT_EQ(gridCell(*libraryLevel, 0, 0), 0x3032);
}

struct SwapStep {
    int scrollCol, scrollRow; // scroll to this before the swap (-1: leave)
    int screenAfter;          // currentScreen after the swap
    int colAfter, rowAfter;   // the scroll position after it
};

void runSwaps(const std::vector<SwapStep>& steps) {
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const SwapStep& s = steps[n];
        if (s.scrollCol >= 0) {
            viewport.scrollCol = static_cast<std::int16_t>(s.scrollCol);
            viewport.scrollRow = static_cast<std::int16_t>(s.scrollRow);
        }
        swapScreens();
        EXPECT_EQ(currentScreen, s.screenAfter) << "swap " << n;
        EXPECT_EQ(activeGrid, s.screenAfter ? libraryLevel : workLevel) << "swap " << n;
        EXPECT_EQ(viewport.scrollCol, s.colAfter) << "swap " << n;
        EXPECT_EQ(viewport.scrollRow, s.rowAfter) << "swap " << n;
    }
}

TEST_F(Patterns, EachScreenKeepsItsOwnScrollPosition) {
    runSwaps({
        {50, 30, 1, 0, 0},   // the library shows its top-left at first
        {10, 10, 0, 50, 30}, // back to where the work screen was
        {-1, -1, 1, 10, 10}, // and the library where it was left
    });
}

TEST_F(Patterns, LinkedCursorsKeepThePositionAcrossSwaps) {
    settings.LinkCursors = 1;
    runSwaps({{50, 30, 1, 50, 30}, {10, 10, 0, 10, 10}});
    // The positions were still saved: without the link the old ones return.
    settings.LinkCursors = 0;
    runSwaps({{-1, -1, 1, 10, 10}, {-1, -1, 0, 10, 10}});
}

TEST_F(Patterns, RestoredPositionIsClampedIntoTheZoomedOutView) {
    viewport.scrollCol = 80;
    viewport.scrollRow = 61;
    swapScreens(); // work saved at (80, 61)
    // Zoomed out the whole level shows and only (0, 0) is in range.
    viewport = {0, 0, ZoomedVisibleCols, ZoomedVisibleRows, ZoomedCellSize, ZoomedMapBottom, 1};
    swapScreens();
    EXPECT_EQ(viewport.scrollCol, 0);
    EXPECT_EQ(viewport.scrollRow, 0);
}

TEST_F(Patterns, SelectionFrameEnclosesBothCornerCells) {
    struct Case {
        Viewport view;
        int x1, y1, x2, y2;
        FrameRect frame;
    };
    const Viewport normal = {0, 0, 40, 29, 16, 479, 0};
    const Viewport scrolled = {30, 20, 40, 29, 16, 479, 0};
    const Viewport zoomed = {0, 0, 128, 90, 5, 465, 1};
    const Case cases[] = {
        {normal, 10, 5, 7, 2, {112, 48, 175, 111}},
        {normal, 0, 0, 0, 0, {0, 16, 15, 31}},
        {scrolled, 20, 30, 21, 31, {0, 16, 31, 47}},
        {scrolled, 19, 29, 20, 30, {-16, 0, 15, 31}}, // reaches over the top bar
        {zoomed, 127, 89, 126, 88, {630, 456, 639, 465}},
    };
    for (const Case& c : cases) {
        viewport = c.view;
        FrameRect f = selectionFrame(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(f.left, c.frame.left);
        EXPECT_EQ(f.top, c.frame.top);
        EXPECT_EQ(f.right, c.frame.right);
        EXPECT_EQ(f.bottom, c.frame.bottom);
    }
}

// The pixels clipEdge draws in copy mode, as a list of points.
std::vector<std::pair<int, int>> edgePixels(int xa, int ya, int xb, int yb) {
    for (auto& row : framebuffer)
        for (auto& p : row) p = 0;
    setwritemode(0);
    setlinestyle(0, 0, 1);
    setcolor(15);
    clipEdge(xa, ya, xb, yb);
    std::vector<std::pair<int, int>> drawn;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (framebuffer[y][x]) drawn.push_back({x, y});
    return drawn;
}

TEST_F(Patterns, EdgesStayInsideTheMapArea) {
    // Wholly above, left of, right of or below the map: nothing.
    EXPECT_TRUE(edgePixels(-16, 0, 15, 0).empty());
    EXPECT_TRUE(edgePixels(-1, 0, -1, 100).empty());
    EXPECT_TRUE(edgePixels(640, 20, 700, 20).empty());
    EXPECT_TRUE(edgePixels(10, 480, 10, 500).empty());
    // Partly above: drawn from row 16 down.
    auto drawn = edgePixels(5, 0, 5, 31);
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_EQ(drawn.front(), std::make_pair(5, 16));
    EXPECT_EQ(drawn.back(), std::make_pair(5, 31));
    // Partly left of the map: from column 0.
    drawn = edgePixels(-10, 20, 20, 20);
    ASSERT_EQ(drawn.size(), 21u);
    EXPECT_EQ(drawn.front(), std::make_pair(0, 20));
    // Zoomed out the map ends at row 465.
    viewport = {0, 0, 128, 90, 5, 465, 1};
    drawn = edgePixels(3, 400, 3, 479);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), std::make_pair(3, 465));
    EXPECT_TRUE(edgePixels(0, 466, 639, 466).empty());
}

TEST_F(Patterns, BlinkingFrameIsNeverLeftOnTheScreen) {
    const Picture before = snapshot();
    struct Case {
        Viewport view;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {{0, 0, 40, 29, 16, 479, 0}, 3, 2, 9, 7},
        {{0, 0, 40, 29, 16, 479, 0}, 0, 0, 39, 28},     // along the map's own edges
        {{20, 30, 40, 29, 16, 479, 0}, 19, 29, 25, 50}, // partly off the view
        {{0, 0, 128, 90, 5, 465, 1}, 0, 0, 127, 89},
    };
    for (const Case& c : cases) {
        viewport = c.view;
        const std::uint64_t start = headlessClockMs();
        drawRubberBand(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(headlessClockMs() - start, 5u) << "shown for 5 ms";
        EXPECT_TRUE(snapshot() == before) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    // Copy mode and solid thin lines afterwards: a line drawn now is plain.
    setcolor(15);
    line(100, 100, 110, 100);
    line(100, 100, 110, 100);
    for (int x = 100; x <= 110; ++x) EXPECT_EQ(framebuffer[100][x], 15);
    EXPECT_EQ(framebuffer[99][105], before[99 * ScreenWidth + 105]);
}

} // namespace
