// The editor's state for a benchmark on the headless backend: the grids, the
// view, graphics on and the pointer shown, resting over the map.
#pragma once

#include "editor/viewport.h"
#include "level/level_grid.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"

struct HeadlessEditor {
    HeadlessEditor() {
        headlessReset();
        allocateGrids();
        resetViewport();
        initgraph();
        mouseReset();
        mouseShow();
        headlessQueueMouse(300, 300, 0);
        readMouse();
    }
    ~HeadlessEditor() {
        closegraph();
        freeGrids();
    }
};
