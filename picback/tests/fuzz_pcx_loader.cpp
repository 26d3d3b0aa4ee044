// Any bytes as a PCX file, header values included: the loader stays inside
// the frame, always finishes, and the tiles cut from whatever it decoded fill
// exactly the backdrop image. Random bytes seldom pass the header test, so
// when the last input byte is odd the three tested fields are set to pass it,
// leaving the line count and the bytes per line to the fuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "picback/backdrop.h"
#include "picback/pcx_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(nullptr, size + 1, "w+b");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    if (size && (data[size - 1] & 1)) {
        const std::pair<long, std::uint8_t> passing[] = {{0, 10}, {3, 1}, {65, 4}};
        for (auto [offset, value] : passing)
            if (static_cast<std::size_t>(offset) < size) {
                std::fseek(file, offset, SEEK_SET);
                std::fputc(value, file);
            }
    }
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
