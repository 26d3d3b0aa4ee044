#include "codec/codec_program.h"

#include <cstdio>
#include <cstdlib>

#include "codec/level_codec.h"
#include "level/settings.h"
#include "platform/dos_files.h"

const CodecProgram lvlpackProgram = {
    "LVLPACK - The Orvandel Level Encoder.",
    "Usage:  LVLPACK <infilename> <outfilename>",
    0,
    true,
};

const CodecProgram lvlunpakProgram = {
    "LVLUNPAK - The Orvandel Level Decoder.",
    "Usage:  LVLUNPAK <infilename> <outfilename>",
    1,
    false,
};

namespace {

// The temporary output of the run in progress, dropped on any error so that
// nothing of a refused or failed run is left on disk.
ReplacementFile pendingOutput;

[[noreturn]] void fail(const CodecProgram& program, const char* message) {
    abandonReplacement(pendingOutput);
    reportUsageError(program, message);
}

} // namespace

void reportUsageError(const CodecProgram& program, const char* message) {
    std::printf("%s\n%s\n%s\n\n", program.title, program.usage, message);
    std::exit(program.errorStatus);
}

int runCodecProgram(const CodecProgram& program, int argc, char** argv) {
    if (argc != 3) reportUsageError(program, "ERROR.  Wrong number of command line arguments.");
    loadSettings(); // read like the editor does; no setting changes the codec

    std::FILE* in = dosOpen(argv[1], "rb");
    if (!in) fail(program, "ERROR.  Cannot open input file.");
    if (beginReplacement(pendingOutput, argv[2]) != 0)
        fail(program, "ERROR.  Cannot open output file.");
    // Nothing older to protect from a crash: no need to wait for the disk.
    pendingOutput.syncToDisk = pendingOutput.targetExisted;

    if (program.encodes) {
        if (hasEncodedSignature(in)) fail(program, "ERROR.  Input file already encoded.");
        // Back to the first byte. A stream that cannot go back (a pipe) would
        // lose the bytes the signature test took.
        if (std::fseek(in, 0, SEEK_SET) != 0) fail(program, "ERROR.  Cannot read input file.");
        writeEncodedSignature(pendingOutput.file);
        encodeLevel(in, pendingOutput.file);
    } else {
        if (!hasEncodedSignature(in))
            fail(program, std::ferror(in) ? "ERROR.  Cannot read input file."
                                          : "ERROR.  Input file is not encoded.");
        decodeLevel(in, pendingOutput.file);
    }

    // A read error would otherwise pass for the end of the file and give a
    // shortened result.
    if (std::ferror(in)) fail(program, "ERROR.  Cannot read input file.");
    if (std::ferror(pendingOutput.file)) fail(program, "ERROR.  Cannot write output file.");
    if (commitReplacement(pendingOutput) != 0) {
        pendingOutput = ReplacementFile{}; // the failed commit removed the temporary file
        fail(program, "ERROR.  Cannot write output file.");
    }
    std::fclose(in);
    return 0;
}
