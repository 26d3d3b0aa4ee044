/*
 * Holds the one global view state and resets it to the normal or the zoomed-out view, each
 * scrolled back to column 0, row 0.
 */
#include "editor/viewport.h"

// Fields in declaration order; the program starts in the normal view.
Viewport viewport = {0, 0, NormalVisibleCols, NormalVisibleRows, NormalCellSize, NormalMapBottom,
                     0};

void resetViewport() {
    viewport = {0, 0, NormalVisibleCols, NormalVisibleRows, NormalCellSize, NormalMapBottom, 0};
}

void zoomOutViewport() {
    viewport = {0, 0, ZoomedVisibleCols, ZoomedVisibleRows, ZoomedCellSize, ZoomedMapBottom, 1};
}
