// What LVLPACK and LVLUNPAK share: the command line, the checks in their
// order, the usage block and the safe writing of the output.
#pragma once

struct CodecProgram {
    const char* title; // first line of the usage block
    const char* usage; // second line
    int errorStatus;   // exit status after an error
    bool encodes;      // LVLPACK encodes, LVLUNPAK decodes
};

extern const CodecProgram lvlpackProgram;
extern const CodecProgram lvlunpakProgram;

// Prints the usage block naming the error to standard output and ends the
// program at once with its error status.
[[noreturn]] void reportUsageError(const CodecProgram& program, const char* message);

// The whole program: two arguments, input then output. Returns the exit
// status of a successful run; errors end the program in reportUsageError.
// The output is written beside its final name and takes that name only when
// everything went well, so a refused or failed run leaves an older file of
// that name as it was.
int runCodecProgram(const CodecProgram& program, int argc, char** argv);
