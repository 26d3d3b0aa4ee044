/*
 * SetUp resets the headless platform, settings and grids before graphics start, names both slots,
 * shows the pointer, installs the UI hooks and paints the backdrop. TearDown undoes this and
 * checks that the pointer was left shown. The picture helpers read and write the framebuffer
 * directly and mark it changed after each write.
 */
#include "editor/interaction_tests/interaction_fixture.h"

#include <cstring>

#include "editor/patterns.h"
#include "editor/ui_hooks_install.h"
#include "editor/viewport.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"

void paintBackdrop() {
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) framebuffer[y][x] = (x * 5 + y * 3) % 16;
    for (int y = 1; y <= 13; ++y)
        for (int x = 430; x <= 638; ++x) framebuffer[y][x] = 7;
    markFramebufferChanged();
}

void InteractionTest::SetUp() {
    headlessReset();
    // A script that runs dry fails the test quickly instead of hanging it.
    headlessSetIdleLimit(20000);
    resetSettings();
    ASSERT_EQ(allocateGrids(), 0);
    currentScreen = 0;
    activeGrid = workLevel;
    patternSize = {1, 1};
    std::strcpy(levelName[0], "UNNAMED");
    std::strcpy(levelName[1], "LIBRARY.OV");
    resetViewport();
    resetSavedScroll();
    ASSERT_EQ(initgraph(), 0);
    mouseReset();
    mouseShow();
    installUiHooks();
    paintBackdrop();
}

void InteractionTest::TearDown() {
    EXPECT_TRUE(mousePointerVisible()) << "a mouseHide without its mouseShow";
    resetUiHooks();
    closegraph();
    freeGrids();
    resetSettings();
    headlessReset();
}

Picture snapshot() {
    return region(0, 0, ScreenWidth - 1, ScreenHeight - 1);
}

Picture region(int left, int top, int right, int bottom) {
    Picture picture;
    for (int y = top; y <= bottom; ++y)
        picture.insert(picture.end(), &framebuffer[y][left], &framebuffer[y][right] + 1);
    return picture;
}

void restore(const Picture& screen) {
    // Expects a full-screen snapshot: the bytes are copied from the top-left corner onward, row by
    // row.
    std::memcpy(&framebuffer[0][0], screen.data(), screen.size());
    markFramebufferChanged();
}

void keys(std::initializer_list<int> codes) {
    for (int code : codes) headlessPushKey(code);
}

void pointerAt(int x, int y, int buttons) {
    headlessQueueMouse(x, y, buttons);
    readMouse();
}
