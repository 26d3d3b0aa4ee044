// lvltool: render, print, compare, count and change levels from scripts.
#include "lvltool/lvltool.h"

int main(int argc, char** argv) {
    return runLvltool(argc, argv);
}
