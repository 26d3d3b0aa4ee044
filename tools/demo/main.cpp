// make-demo: fills a directory with what the editor needs to show a level at
// once: "orvandel.dat", "orvandel.cfg", the sample level "KORMATH1.KZ1" and
// "LIBRARY.OV". The directory is made, with its parents, when missing. Files
// already there are kept, so a user's edits survive running it again;
// --force writes them anew.
//
//     make-demo [--force] <directory>
//     make-demo --picture <orvandel.dat> <level file> <picture.png>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "level/level_files.h"
#include "level/level_grid.h"
#include "lvltool/level_picture.h"
#include "platform/dos_files.h"
#include "platform/environment.h"
#include "tools/demo/demo_levels.h"
#include "tools/tilesheet/tile_sheet.h"

namespace {

int usage(const std::string& message) {
    std::printf("ERROR.  %s\n\n"
                "Usage:  make-demo [--force] <directory>\n"
                "        make-demo --picture <orvandel.dat> <level file> <picture.png>\n",
                message.c_str());
    return 1;
}

std::vector<std::uint8_t> levelBytes(void (*build)(LevelGrid&)) {
    auto grid = std::make_unique<LevelGrid>();
    build(*grid);
    std::vector<std::uint8_t> bytes(LevelFileBytes);
    gridToBytes(*grid, bytes.data());
    return bytes;
}

int writeDemo(const std::string& dir, bool force) {
    struct Entry {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> entries;
    std::string settings = DemoSettingsText;
    entries.push_back({"orvandel.cfg", {settings.begin(), settings.end()}});
    entries.push_back({"KORMATH1.KZ1", levelBytes(buildSampleLevel)});
    entries.push_back({"LIBRARY.OV", levelBytes(buildLibraryLevel)});
    std::vector<std::uint8_t> tiles;
    std::string error;
    // Without the tile pictures the editor cannot start in the directory, so
    // a tile file that is needed and cannot be read fails the run before
    // anything is written.
    std::string tilePath = dir + "/orvandel.dat";
    if (force || !dosIsFile(tilePath.c_str())) {
        if (readTileFileBytes(installedDataDirectory() + "orvandel.dat", tiles, error) != 0)
            return usage(error);
        entries.push_back({"orvandel.dat", tiles});
    }
    // A first start from the desktop names a directory that is not there yet.
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    if (failed) return usage("Cannot create " + dir + ": " + failed.message() + ".");
    for (const Entry& e : entries) {
        std::string path = dir + "/" + e.name;
        if (!force && dosIsFile(path.c_str())) continue;
        if (writeWholeFile(path, e.bytes, error) != 0) return usage(error);
    }
    return 0;
}

int writePicture(const char* tileFile, const char* levelFile, const char* pictureFile) {
    std::vector<TilePicture> pictures;
    std::vector<std::uint8_t> png;
    std::string error;
    if (readTileFile(tileFile, pictures, error) != 0) return usage(error);
    std::uint8_t level[LevelFileBytes];
    int count = 0;
    if (readLevelFile(levelFile, level, count) != 0)
        return usage(std::string("cannot open ") + levelFile);
    auto grid = std::make_unique<LevelGrid>();
    gridFromBytes(*grid, level, count);
    const std::vector<std::uint8_t> tiles = encodeTileFile(pictures);
    if (encodeEgaPng(drawLevelPicture(*grid, tiles.data(), {}), png, error) != 0 ||
        writeWholeFile(pictureFile, png, error) != 0)
        return usage(error);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--picture") == 0)
        return writePicture(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--force") == 0) return writeDemo(argv[2], true);
    if (argc == 2 && argv[1][0] != '-') return writeDemo(argv[1], false);
    return usage("Give the directory to fill.");
}
