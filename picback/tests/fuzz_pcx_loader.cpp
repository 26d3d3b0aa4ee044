// Any bytes as a PCX file, header values included: the loader always
// finishes, stays inside the frame and decodes exactly what the plain
// byte-at-a-time rule below gives (the loader stores whole runs at once).
// Random bytes seldom pass the header test, so when the last input byte is
// odd the three tested fields are set to pass it, leaving the line count and
// the bytes per line to the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picback/backdrop.h"
#include "picback/pcx_loader.h"

namespace {

// One byte stored at a time, each read past the end giving 0xFF.
void decodeByteByByte(const std::vector<std::uint8_t>& file, Frame& frame) {
    std::size_t next = PcxHeaderBytes;
    auto read = [&]() -> std::uint8_t { return next < file.size() ? file[next++] : 0xFF; };
    int bytesPerLine = static_cast<std::int16_t>(file[66] | file[67] << 8);
    int lines = pcxLineCount(static_cast<std::int16_t>(file[6] | file[7] << 8),
                             static_cast<std::int16_t>(file[10] | file[11] << 8));
    for (int y = 0; y < lines; ++y) {
        int plane = 0, counter = 0;
        while (plane < FramePlanes) {
            std::uint8_t b = read();
            int count = 1;
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                b = read();
            }
            for (int i = 0; i < count && plane < FramePlanes; ++i) {
                if (counter < FrameLineBytes) frame.planes[plane][y][counter] = b;
                if (++counter == bytesPerLine) {
                    counter = 0;
                    ++plane;
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> input(data, data + size);
    if (size && (data[size - 1] & 1)) {
        input[0] = 10;
        if (size > 3) input[3] = 1;
        if (size > 65) input[65] = 4;
    }
    std::FILE* file = fmemopen(nullptr, size + 1, "w+b");
    if (!file) return 0;
    if (size) std::fwrite(input.data(), 1, size, file);
    std::rewind(file);
    static Frame frame;
    clearFrame(frame);
    int result = loadPcxFrom(file, frame);
    std::fclose(file);
    if (result != 0 && result != 1) std::abort();

    // The plain rule takes one step per stored byte; keep it to headers that
    // ask for a bounded amount of work. Header bytes the file lacks count as 0.
    input.resize(std::max<std::size_t>(size, PcxHeaderBytes), 0);
    int bytesPerLine = static_cast<std::int16_t>(input[66] | input[67] << 8);
    if (result == 0 && bytesPerLine <= 400) {
        static Frame expected;
        clearFrame(expected);
        decodeByteByByte(input, expected);
        if (std::memcmp(&frame, &expected, sizeof frame) != 0) std::abort();
    }

    static BackdropImage image;
    cutBackdropTiles(frame, image);
    if (image[0] != 0 || image[1] != 0 || image[2] != 0 || image[3] != 0xFF) std::abort();
    return 0;
}
