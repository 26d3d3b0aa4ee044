/*
 * Runs the picback command from start to end. It checks for exactly two arguments, decodes the PCX
 * picture into a cleared frame, cuts the backdrop tiles out of it and writes the output file. Each
 * failure prints the usage block with its message, and the exit status is 0 either way.
 */
#include "picback/picback_program.h"

#include "picback/backdrop.h"
#include "picback/pcx_loader.h"

void reportUsageError(std::FILE* out, const char* message) {
    std::fprintf(out,
                 "PICBACK - A Orvandel utility.\n"
                 "Usage:  PICBACK <infilename.pcx> <outfilename.kz?>\n"
                 "%s\n\n",
                 message);
    std::fflush(out);
}

int runPicback(const std::vector<std::string>& args, std::FILE* out) {
    if (args.size() != 2) {
        reportUsageError(out, WrongArgumentsMessage);
        return 0;
    }
    // The frame must be cleared before loading, because the loader leaves lines and bytes the
    // picture does not reach as they were.
    static Frame frame;
    clearFrame(frame);
    if (loadPcxPicture(args[0].c_str(), frame) != 0) {
        reportUsageError(out, CannotReadMessage);
        return 0;
    }
    static BackdropImage image;
    cutBackdropTiles(frame, image);
    if (writeBackdropFile(args[1].c_str(), image) != 0) reportUsageError(out, CannotWriteMessage);
    return 0;
}
