// lvltool: the editor's level operations from the command line.
#pragma once

// The whole program. Returns the exit status: 0 success, 1 when diff finds
// differences, 2 for a wrong use or any trouble with a file.
int runLvltool(int argc, const char* const* argv);
