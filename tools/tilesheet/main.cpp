// tilesheet: converts the editor's tile image file to an editable PNG sheet
// and back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/tilesheet/tile_sheet.h"

namespace {

int usage(const std::string& message) {
    std::printf("ERROR.  %s\n\n"
                "Usage:  tilesheet to-dat <sheet.png> <orvandel.dat>\n"
                "        tilesheet to-png <orvandel.dat> <sheet.png>\n\n"
                "The sheet is a 400 x 304 PNG picture, 25 x 19 tiles of 16 x 16 pixels,\n"
                "tile 0 at the top left, numbered along the rows. Every pixel must be one\n"
                "of the 16 EGA colours.\n",
                message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Exactly three arguments must follow the program name; any other count ends with this message
    // and status 1.
    if (argc != 4) return usage("Give a command, an input file and an output file.");
    std::vector<TilePicture> pictures;
    std::string error;
    if (std::strcmp(argv[1], "to-dat") == 0) {
        // The || stops at the first failure, so the writer runs only after the whole input has
        // been read; this is why a failed conversion leaves an existing output file as it was.
        if (readSheetFile(argv[2], pictures, error) != 0 ||
            writeTileFile(argv[3], pictures, error) != 0)
            return usage(error);
    } else if (std::strcmp(argv[1], "to-png") == 0) {
        if (readTileFile(argv[2], pictures, error) != 0 ||
            writeSheetFile(argv[3], pictures, error) != 0)
            return usage(error);
    } else {
        // The bad command is quoted in the message, e.g. "Unknown command \"convert\".", before
        // the usage text.
        return usage(std::string("Unknown command \"") + argv[1] + "\".");
    }
    return 0;
}
