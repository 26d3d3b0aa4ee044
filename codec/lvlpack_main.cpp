// LVLPACK: encodes a level file.
#include "codec/codec_program.h"

int main(int argc, char** argv) {
    return runCodecProgram(lvlpackProgram, argc, argv);
}
