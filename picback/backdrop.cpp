#include "picback/backdrop.h"

#include <cstdio>
#include <cstring>

#include "platform/dos_files.h"

void clearFrame(Frame& frame) {
    std::memset(&frame, 0, sizeof frame);
}

void cutBackdropTiles(const Frame& frame, BackdropImage& image) {
    image.fill(0);
    image[3] = 0xFF;
    for (int t = 0; t < BackdropTiles; ++t) {
        int firstLine = 16 * (t / BackdropTilesAcross);
        int firstByte = 2 * (t % BackdropTilesAcross);
        int out = BackdropHeaderBytes + BackdropTileBytes * t;
        for (int line = firstLine; line < firstLine + 16; ++line) {
            for (int byte = firstByte; byte < firstByte + 2; ++byte) {
                for (int plane = 0; plane < FramePlanes; ++plane)
                    image[out++] = frame.planes[plane][line][byte];
                // The fifth byte of a group stays 0; for the very last group
                // it lies past the end of the file and is never written.
                ++out;
            }
        }
    }
}

int writeBackdropFile(const char* name, const BackdropImage& image) {
    ReplacementFile out;
    if (beginReplacement(out, name) != 0) return 1;
    // Nothing older to protect from a crash: no need to wait for the disk.
    out.syncToDisk = out.targetExisted;
    if (std::fwrite(image.data(), 1, image.size(), out.file) != image.size()) {
        abandonReplacement(out);
        return 1;
    }
    return commitReplacement(out);
}
