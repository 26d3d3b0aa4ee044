// LVLUNPAK: decodes an encoded level file.
#include "codec/codec_program.h"

int main(int argc, char** argv) {
    return runCodecProgram(lvlunpakProgram, argc, argv);
}
