#include "editor/viewport.h"

Viewport viewport = {0, 0, NormalVisibleCols, NormalVisibleRows, NormalCellSize, NormalMapBottom,
                     0};

void resetViewport() {
    viewport = {0, 0, NormalVisibleCols, NormalVisibleRows, NormalCellSize, NormalMapBottom, 0};
}
