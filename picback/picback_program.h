// The picback command: a 16-colour PCX picture in, the game's backdrop file
// out.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr const char* WrongArgumentsMessage = "ERROR.  Wrong number of command line arguments.";
constexpr const char* CannotReadMessage = "ERROR.  Cannot read input file (Invalid PCX?).";
constexpr const char* CannotWriteMessage = "ERROR.  Cannot write output file.";

// Prints the usage block with the message as its third line, then an empty
// line.
void reportUsageError(std::FILE* out, const char* message);

// Runs the command with its arguments (the program name not included):
// exactly an input and an output name. Any error prints the usage block to
// out and leaves no output file behind (an existing one stays as it was).
// Returns the exit status, which is 0 in every case.
int runPicback(const std::vector<std::string>& args, std::FILE* out);
