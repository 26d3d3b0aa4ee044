// tileart: draws our tile pictures and writes them as the tile sheet.
// Run it to redraw data/tiles.png after changing the drawing code:
//     tileart data/tiles.png
#include <cstdio>
#include <string>

#include "tools/art/tile_art.h"
#include "tools/tilesheet/tile_sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("ERROR.  Give the sheet to write.\n\nUsage:  tileart <sheet.png>\n");
        return 1;
    }
    std::vector<TilePicture> pictures = drawAllTiles();
    // The editor's users tell tiles apart by their pictures alone.
    int clashes = 0;
    for (int i = 0; i < TileFileCount; ++i)
        for (int j = i + 1; j < TileFileCount; ++j)
            if (pictures[i] == pictures[j]) {
                std::printf("ERROR.  Pictures %d and %d are the same.\n", i, j);
                ++clashes;
            }
    if (clashes) return 1;
    std::string error;
    if (writeSheetFile(argv[1], pictures, error) != 0) {
        std::printf("ERROR.  %s\n", error.c_str());
        return 1;
    }
    return 0;
}
