// lvltool's command line: the commands, their options and arguments, the
// help texts, and what counts as a wrong use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/cell_codes.h"

enum class Command {
    Render,
    Print,
    Diff,
    Count,
    Replace,
    Mirror,
    Maze,
    Change,
    Scramble,
    Thin,
    Thicken,
};

// Everything a run needs, taken from the command line.
struct Request {
    Command command = Command::Count;
    std::vector<std::string> levels; // the LEVEL arguments, in order
    std::string output;              // -o OUT, or render's OUT.png
    std::string directory;           // -d DIR
    bool packed = false;             // --packed: write encoded levels
    bool shortOk = false;            // --short-ok
    bool zoomedOut = false;          // render --zoomed-out
    bool grid = false;               // render --grid
    std::string tiles;               // render --tiles FILE
    bool text = false;               // print --text
    bool noActives = false;          // maze --no-actives
    bool seedGiven = false;          // --seed N
    std::uint32_t seed = 0;
    CellCode from = 0, to = 0; // replace FROM TO
    int objectClass = 0;       // 1 techbots .. 4 everything
    int affectChoice = 0;      // as the editor's menu: 1 for 100 % .. 10 for 10 %
};

// What the command line asks for.
struct ParsedLine {
    enum Outcome { Run, Help, Version, WrongUse } outcome = WrongUse;
    Request request;
    std::string text; // the help text, or the wrong use's message
    // For a wrong use: the usage line(s) of the command named, or of lvltool.
    std::string usage;
};

ParsedLine parseCommandLine(int argc, const char* const* argv);

// Whether the command changes levels (and so writes them).
bool changesLevels(Command command);
