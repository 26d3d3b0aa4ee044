#include "picback/pcx_loader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_files.h"

namespace {

constexpr int ManufacturerOffset = 0;
constexpr int BitsPerPixelOffset = 3;
constexpr int YminOffset = 6;
constexpr int YmaxOffset = 10;
constexpr int PlanesOffset = 65;
constexpr int BytesPerLineOffset = 66;

std::int16_t signedWordAt(const std::uint8_t* header, int offset) {
    return static_cast<std::int16_t>(header[offset] | header[offset + 1] << 8);
}

// Reads past the end of the file give 0xFF, as they always have: taken as a
// run marker that is a run of 63 bytes of 0xFF, so a cut-short picture still
// converts, its missing part in colour 15. A read error counts as the end.
std::uint8_t nextByte(std::FILE* file) {
    int c = std::getc(file);
    return c == EOF ? 0xFF : static_cast<std::uint8_t>(c);
}

// One scan line being decoded: which plane the bytes go to and where in that
// plane's line the next byte lands.
struct LineDecoder {
    Frame& frame;
    int line;
    int bytesPerLine;
    int plane = 0;
    int counter = 0;

    bool complete() const { return plane >= FramePlanes; }

    // Bytes still to come before the line is complete.
    int remaining() const { return (FramePlanes - plane) * bytesPerLine - counter; }

    // Stores count copies of value. A run goes on into the next plane of the
    // same line when it passes the end of one; bytes at positions 26 and on
    // are counted but have no place in the frame; what is left of a run when
    // the last plane is full is dropped, so the next line starts afresh.
    void store(std::uint8_t value, int count) {
        while (count > 0 && !complete()) {
            int n = std::min(count, bytesPerLine - counter);
            if (counter < FrameLineBytes)
                std::memset(&frame.planes[plane][line][counter], value,
                            std::min(n, FrameLineBytes - counter));
            counter += n;
            count -= n;
            if (counter == bytesPerLine) {
                counter = 0;
                ++plane;
            }
        }
    }
};

} // namespace

int pcxLineCount(std::int16_t ymin, std::int16_t ymax) {
    auto lines = static_cast<std::int16_t>(static_cast<std::uint16_t>(ymax - ymin + 1));
    return lines <= 0 ? 0 : std::min<int>(lines, FrameLines);
}

int loadPcxFrom(std::FILE* file, Frame& frame) {
    // A file shorter than the header is judged by what it has; the missing
    // bytes count as 0, which fails the test below 66 bytes.
    std::uint8_t header[PcxHeaderBytes] = {};
    if (std::fread(header, 1, PcxHeaderBytes, file) != PcxHeaderBytes && std::ferror(file))
        return 1;
    if (header[ManufacturerOffset] != 10 || header[BitsPerPixelOffset] != 1 ||
        header[PlanesOffset] != FramePlanes)
        return 1;
    // No bytes per line means no picture; the line could never be filled.
    int bytesPerLine = signedWordAt(header, BytesPerLineOffset);
    if (bytesPerLine <= 0) return 1;

    int lines = pcxLineCount(signedWordAt(header, YminOffset), signedWordAt(header, YmaxOffset));
    for (int y = 0; y < lines; ++y) {
        LineDecoder decoder{frame, y, bytesPerLine};
        while (!decoder.complete()) {
            if (std::feof(file) || std::ferror(file)) {
                // Every read from here on gives 0xFF, so whatever the runs,
                // the rest of the line is 0xFF; no need to count them out.
                decoder.store(0xFF, decoder.remaining());
                break;
            }
            std::uint8_t b = nextByte(file);
            if ((b & 0xC0) == 0xC0)
                decoder.store(nextByte(file), b & 0x3F);
            else
                decoder.store(b, 1);
        }
    }
    return 0;
}

int loadPcxPicture(const char* name, Frame& frame) {
    std::FILE* file = dosOpen(name, "rb");
    if (!file) return 1;
    int result = loadPcxFrom(file, frame);
    std::fclose(file);
    return result;
}
