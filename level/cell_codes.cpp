/*
 * Converts between 16-bit cell codes and picture indexes, in both directions.
 */
#include "level/cell_codes.h"

TileIndex tileIndexOf(CellCode code) {
    // Tile 0x1800 gives 0x1800 >> 5 = 192; object 0x3105 keeps its low byte 5 and gives 389;
    // 0x30FF gives 639, capped to 474.
    int index = code < FirstObjectCode ? code >> 5 : (code & 0xFF) + FirstObjectTile;
    return static_cast<TileIndex>(index > LastTile ? LastTile : index);
}

CellCode cellCodeOf(TileIndex index) {
    if (index < FirstObjectTile) return static_cast<CellCode>(index << 5);
    return static_cast<CellCode>(FirstObjectCode | (index - FirstObjectTile));
}
