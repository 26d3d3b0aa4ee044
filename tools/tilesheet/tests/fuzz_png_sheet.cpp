// Feeds arbitrary bytes to the sheet reader: it must refuse or decode, never
// read out of bounds or allocate without limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tilesheet/tile_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> png(data, data + size);
    IndexedImage image;
    std::string error;
    std::vector<TilePicture> pictures;
    picturesFromPng(png, pictures, error);
    return 0;
}
