/*
 * Hands the arguments after the program name to runPicback, reporting on stdout.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "picback/picback_program.h"

int main(int argc, char** argv) {
    return runPicback(std::vector<std::string>(argv + 1, argv + argc), stdout);
}
