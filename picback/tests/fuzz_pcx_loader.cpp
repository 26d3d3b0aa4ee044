// Any bytes as a PCX file, header values included: the loader stays inside
// the frame, always finishes, and the tiles cut from whatever it decoded fill
// exactly the backdrop image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "picback/backdrop.h"
#include "picback/pcx_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(nullptr, size + 1, "w+b");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::rewind(file);
    static Frame frame;
    clearFrame(frame);
    int result = loadPcxFrom(file, frame);
    std::fclose(file);
    if (result != 0 && result != 1) std::abort();
    static BackdropImage image;
    cutBackdropTiles(frame, image);
    if (image[0] != 0 || image[1] != 0 || image[2] != 0 || image[3] != 0xFF) std::abort();
    return 0;
}
