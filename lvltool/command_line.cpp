/*
 * Turns lvltool's arguments into a Request. The first argument picks a row of the Commands table,
 * and that row's option bits, level counts and trailing-argument count govern the rest of the
 * parse. Options are matched against OptionNames and stored by takeOption; every other argument is
 * positional. Once all options are read, the last `trailing` positionals are split off as FROM TO,
 * CLASS PERCENT or render's OUT.png, and the rest become the levels. Any failure returns a
 * WrongUse carrying a message and the usage of the command, or of lvltool when no command was
 * recognised.
 */
#include "lvltool/command_line.h"

#include <cstring>
#include <string_view>

namespace {

// Options, as bits of what each command takes.
enum Option : unsigned {
    // Each option is one bit, so a command's row holds the set it accepts and the parser checks
    // membership with a single AND.
    OptOutput = 1 << 0,
    OptDirectory = 1 << 1,
    OptPacked = 1 << 2,
    OptShortOk = 1 << 3,
    OptZoomedOut = 1 << 4,
    OptGrid = 1 << 5,
    OptTiles = 1 << 6,
    OptText = 1 << 7,
    OptNoActives = 1 << 8,
    OptSeed = 1 << 9,
};

// The options shared by the commands that write levels; commandHelp keys WritingHelp on OptOutput,
// which only rows built from this set carry.
constexpr unsigned Writing = OptOutput | OptDirectory | OptPacked | OptShortOk;

// One row of the command table. minLevels and maxLevels bound the LEVEL arguments left once the
// trailing ones are taken off; render's row is narrowed at parse time.
struct CommandInfo {
    const char* name;
    Command command;
    unsigned options;
    int minLevels;
    int maxLevels; // 0: any number
    int trailing;  // arguments after the levels (FROM TO, CLASS PERCENT)
    const char* usage;
    const char* help;
};

// Added to the help of the commands with two trailing arguments other than replace, whose pair is
// FROM TO instead.
constexpr const char* ClassPercentHelp =
    "CLASS is techbots, bonuses, food or everything; PERCENT is 10, 20, ... 100,\n"
    "the share of the class's objects the operation affects.\n";

constexpr const char* WritingHelp =
    "\n"
    "Each LEVEL is changed in place and keeps its form (raw or encoded).\n"
    "\n"
    "Options:\n"
    "  -o OUT      write the result to OUT instead (one LEVEL only)\n"
    "  -d DIR      write each result into DIR under its level's file name\n"
    "  --packed    write OUT or the files in DIR encoded, as lvlpack does\n"
    "  --short-ok  take levels of any length, as the editor loads them\n";

constexpr const char* NoActivesHelp =
    "  --no-actives  skip the actives phase; the required objects still stand\n";

// The range stated here is the one parseSeed enforces.
constexpr const char* SeedHelp =
    "  --seed N    start the random generator as the editor does with\n"
    "              ORVANDEL_SEED=N (0..4294967295); the k-th LEVEL gets N+k\n";

// Fields follow CommandInfo: options, minLevels, maxLevels, trailing. Print, diff and count fix an
// exact level count, and the writing commands take any number from one. Render's 1, 0 becomes
// exactly one at parse time unless -d is given.
const CommandInfo Commands[] = {
    {"render", Command::Render, OptDirectory | OptShortOk | OptZoomedOut | OptGrid | OptTiles, 1, 0,
     0,
     "lvltool render LEVEL OUT.png [--zoomed-out] [--grid] [--tiles FILE]\n"
     "       lvltool render LEVEL... -d DIR [--zoomed-out] [--grid] [--tiles FILE]\n",
     "Draws the level as a PNG picture in the 16 EGA colours: 2048 x 1440 pixels,\n"
     "each cell's 16 x 16 tile picture as the editor's map shows it.\n"
     "\n"
     "Options:\n"
     "  --zoomed-out  the editor's zoomed-out map instead, 640 x 450 pixels\n"
     "  --grid        add the dotted grid the editor draws with EditGrid\n"
     "  --tiles FILE  the tile file to draw with; by default \"orvandel.dat\" in\n"
     "                the current directory, then the installed one\n"
     "  -d DIR        one picture per LEVEL in DIR, named after the level's\n"
     "                file name plus .png\n"
     "  --short-ok    take levels of any length, as the editor loads them\n"},
    {"print", Command::Print, OptShortOk | OptText, 1, 1, 0, "lvltool print LEVEL [--text]\n",
     "Writes to standard output the bytes File -> Print sends for the level:\n"
     "PrinterStart from orvandel.cfg in the current directory, the heading with the\n"
     "level's file name in upper case and the date and time (now, or\n"
     "SOURCE_DATE_EPOCH in UTC), 90 rows of 128 characters, a form feed and\n"
     "PrinterEnd.\n"
     "\n"
     "Options:\n"
     "  --text      the heading and rows as UTF-8 text for a terminal instead,\n"
     "              each byte as the PC showed it (code page 437)\n"
     "  --short-ok  take a level of any length, as the editor loads it\n"},
    {"diff", Command::Diff, OptShortOk, 2, 2, 0, "lvltool diff A B\n",
     "Writes one line per cell that differs, in row order:\n"
     "  col,row: AAAA -> BBBB\n"
     "The exit status is 0 when the levels are equal, 1 when they differ, 2 on\n"
     "trouble.\n"
     "\n"
     "Options:\n"
     "  --short-ok  take levels of any length, as the editor loads them\n"},
    {"count", Command::Count, OptShortOk, 1, 1, 0, "lvltool count LEVEL\n",
     "Writes one line per code present, in code order: the code as four hex\n"
     "digits and the number of cells that hold it.\n"
     "\n"
     "Options:\n"
     "  --short-ok  take a level of any length, as the editor loads it\n"},
    {"replace", Command::Replace, Writing, 1, 0, 2, "lvltool replace LEVEL... FROM TO [options]\n",
     "Replaces every FROM code with TO, as Edit -> Search & Replace does. Codes\n"
     "are hexadecimal, with or without 0x.\n"},
    {"mirror", Command::Mirror, Writing, 1, 0, 0, "lvltool mirror LEVEL... [options]\n",
     "Special -> Mirror Level.\n"},
    {"maze", Command::Maze, Writing | OptSeed | OptNoActives, 1, 0, 0,
     "lvltool maze LEVEL... [--no-actives] [--seed N] [options]\n",
     "Special -> Generate Maze: the level is replaced by a new maze.\n"},
    {"change", Command::Change, Writing | OptSeed, 1, 0, 2,
     "lvltool change LEVEL... CLASS PERCENT [--seed N] [options]\n",
     "Special -> Change: each affected object becomes a random one of its class.\n"},
    {"scramble", Command::Scramble, Writing | OptSeed, 1, 0, 2,
     "lvltool scramble LEVEL... CLASS PERCENT [--seed N] [options]\n",
     "Special -> Scramble: each affected object moves up to 10 cells.\n"},
    {"thin", Command::Thin, Writing | OptSeed, 1, 0, 2,
     "lvltool thin LEVEL... CLASS PERCENT [--seed N] [options]\n",
     "Special -> Thin: each affected object gives way to the background.\n"},
    {"thicken", Command::Thicken, Writing | OptSeed, 1, 0, 2,
     "lvltool thicken LEVEL... CLASS PERCENT [--seed N] [options]\n",
     "Special -> Thicken: each affected object gets a new one of its class to\n"
     "its right.\n"},
};

// Shown with a wrong use when no command was recognised.
constexpr const char* GeneralUsage = "lvltool COMMAND [OPTION]... ARGUMENT...\n";

constexpr const char* GeneralHelp =
    "The level operations of the Orvandel editor from the command line, with\n"
    "exactly the editor's results. A LEVEL is a raw level file or an encoded one.\n"
    "\n"
    "Commands:\n"
    "  render LEVEL OUT.png         draw the level as a PNG picture\n"
    "  print LEVEL                  the bytes File -> Print sends\n"
    "  diff A B                     the cells that differ\n"
    "  count LEVEL                  how many cells hold each code\n"
    "  replace LEVEL... FROM TO     replace one code with another\n"
    "  mirror LEVEL...              mirror the level\n"
    "  maze LEVEL...                generate a maze\n"
    "  change LEVEL... CLASS PERCENT\n"
    "  scramble LEVEL... CLASS PERCENT\n"
    "  thin LEVEL... CLASS PERCENT\n"
    "  thicken LEVEL... CLASS PERCENT\n"
    "\n"
    "'lvltool COMMAND --help' tells more about one command.\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 success (diff: equal), 1 diff: the levels differ, 2 trouble.\n";

// A linear scan with an exact, case-sensitive comparison, so "Render" is unknown and yields
// nullptr.
const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& info : Commands)
        if (name == info.name) return &info;
    return nullptr;
}

// Takes only plain decimal digits, at most ten, as 4294967295 has ten. Ten digits cannot overflow
// the 64-bit accumulator, so the range check after the loop is enough. For example, "4294967296"
// passes the digit checks but is refused as above 0xFFFFFFFF, while "", "+5" and "-1" are refused
// outright.
bool parseSeed(std::string_view text, std::uint32_t& seed) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFu) return false;
    seed = static_cast<std::uint32_t>(value);
    return true;
}

// The 0x prefix is stripped only when something follows it, so "0x" alone is read as the digits 0
// and x and refused at x. The value check inside the loop stops as soon as the value passes
// 0xFFFF, so leading zeros are harmless: "000041" gives 0x41, while "10000" fails on its fifth
// digit.
bool parseCode(std::string_view text, CellCode& code) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty()) return false;
    unsigned value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > 0xFFFF) return false;
    }
    code = static_cast<CellCode>(value);
    return true;
}

// The class menu's result for a class name, 0 for none.
int parseClass(std::string_view text) {
    const char* names[] = {"techbots", "bonuses", "food", "everything"};
    // The result is the position in names plus one: techbots 1, bonuses 2, food 3, everything 4,
    // as Request::objectClass expects. Lowering only the argument with | 0x20 works because every
    // name is lower case, so "FOOD" and "Food" both give 3.
    for (int i = 0; i < 4; ++i)
        if (text.size() == std::strlen(names[i]) &&
            std::equal(text.begin(), text.end(), names[i],
                       [](char a, char b) { return (a | 0x20) == b; }))
            return i + 1;
    return 0;
}

// The share menu's result for a percentage: 1 for 100 down to 10 for 10.
int parsePercent(std::string_view text) {
    // Only the exact text of a multiple of ten is taken, so "050" or "50%" give 0. The menu result
    // runs backwards: 100 gives 11 - 10 = 1, 50 gives 11 - 5 = 6, and 10 gives 10.
    for (int percent = 10; percent <= 100; percent += 10)
        if (text == std::to_string(percent)) return 11 - percent / 10;
    return 0;
}

// takesValue says whether the option consumes a value, either inline (-oOUT, --tiles=FILE) or from
// the next argument.
struct OptionName {
    const char* name;
    Option option;
    bool takesValue;
};

// Holds every option of every command. Whether a command accepts one is decided by its row's bits,
// not by this table.
constexpr OptionName OptionNames[] = {
    {"-o", OptOutput, true},
    {"-d", OptDirectory, true},
    {"--packed", OptPacked, false},
    {"--short-ok", OptShortOk, false},
    {"--zoomed-out", OptZoomedOut, false},
    {"--grid", OptGrid, false},
    {"--tiles", OptTiles, true},
    {"--text", OptText, false},
    {"--no-actives", OptNoActives, false},
    {"--seed", OptSeed, true},
};

// classAndShare leaves out replace, the one other command with two trailing arguments. Render
// takes -d without OptOutput, so it gets no WritingHelp; its own text describes -d.
std::string commandHelp(const CommandInfo& info) {
    const bool classAndShare = info.trailing == 2 && info.command != Command::Replace;
    return std::string("Usage: ") + info.usage + "\n" + info.help +
           (classAndShare ? ClassPercentHelp : "") + (info.options & OptOutput ? WritingHelp : "") +
           (info.options & OptSeed ? SeedHelp : "") +
           (info.options & OptNoActives ? NoActivesHelp : "");
}

// info is null only before a command was recognised, and then lvltool's general usage is shown.
ParsedLine wrongUse(const std::string& message, const CommandInfo* info) {
    ParsedLine line;
    line.outcome = ParsedLine::WrongUse;
    line.text = message;
    line.usage = info ? info->usage : GeneralUsage;
    return line;
}

// Sets the option in the request; false with a message for a bad value.
bool takeOption(Request& r, Option option, const std::string& value, std::string& message) {
    // value is empty for the flags, since the parser refuses inline values on them. A repeated
    // option overwrites the earlier one.
    switch (option) {
    case OptOutput:
        r.output = value;
        break;
    case OptDirectory:
        r.directory = value;
        break;
    case OptPacked:
        r.packed = true;
        break;
    case OptShortOk:
        r.shortOk = true;
        break;
    case OptZoomedOut:
        r.zoomedOut = true;
        break;
    case OptGrid:
        r.grid = true;
        break;
    case OptTiles:
        r.tiles = value;
        break;
    case OptText:
        r.text = true;
        break;
    case OptNoActives:
        r.noActives = true;
        break;
    case OptSeed:
        if (!parseSeed(value, r.seed)) {
            message = "the seed must be a whole number from 0 to 4294967295, not '" + value + "'";
            return false;
        }
        r.seedGiven = true;
        break;
    }
    // An empty -o, -d or --tiles value, such as "--tiles=", is stored first, but the false return
    // makes the whole parse a wrong use.
    if ((option == OptOutput || option == OptDirectory || option == OptTiles) && value.empty()) {
        message = "an empty file name";
        return false;
    }
    return true;
}

} // namespace

// Every Command value other than the four that only read counts as writing levels.
bool changesLevels(Command command) {
    return command != Command::Render && command != Command::Print && command != Command::Diff &&
           command != Command::Count;
}

// Help and version are recognised only as the first argument. After a command, --help or -h gives
// that command's help, and --version is refused as not an option.
ParsedLine parseCommandLine(int argc, const char* const* argv) {
    if (argc < 2) return wrongUse("no command given", nullptr);
    const std::string first = argv[1];
    if (first == "--help" || first == "-h")
        return {ParsedLine::Help, {}, std::string("Usage: ") + GeneralUsage + GeneralHelp, {}};
    if (first == "--version") return {ParsedLine::Version, {}, {}, {}};
    const CommandInfo* info = findCommand(first);
    if (!info) return wrongUse("unknown command '" + first + "'", nullptr);

    Request r;
    r.command = info->command;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // An argument is positional after "--", when it is empty or a lone "-", or when it does
        // not start with '-'. So "-" alone passes as a level or value, while "-5" is taken as an
        // option and refused.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        // After this every argument is positional, which lets a level's name begin with '-'.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") return {ParsedLine::Help, {}, commandHelp(*info), {}};
        // --name=value and -oVALUE as well as the value in the next argument.
        std::string name = arg, value;
        bool inlineValue = false;
        // Only long options split at '=', at the first one, so "--tiles=a=b" names the file "a=b".
        // A long option without '=' is matched whole, so "--seed5" is unknown. A short option
        // longer than two characters splits after its letter: "-dout" is -d with the value out.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            name = arg.substr(0, arg.find('='));
            value = arg.substr(arg.find('=') + 1);
            inlineValue = true;
        } else if (arg[1] != '-' && arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
            inlineValue = true;
        }
        const OptionName* known = nullptr;
        for (const OptionName& o : OptionNames)
            if (name == o.name) known = &o;
        // An existing option whose bit is missing from the command's row gets the same message as
        // an unknown one.
        if (!known || !(info->options & known->option))
            return wrongUse("'" + name + "' is not an option of " + info->name, info);
        if (!known->takesValue && inlineValue)
            return wrongUse("'" + name + "' takes no value", info);
        // A value from the next argument is taken as it stands, even when it starts with '-', so
        // "-o -x" writes to "-x".
        if (known->takesValue && !inlineValue) {
            if (i + 1 >= argc) return wrongUse("'" + name + "' needs a value", info);
            value = argv[++i];
        }
        std::string message;
        if (!takeOption(r, known->option, value, message)) return wrongUse(message, info);
    }

    // Render without -d names its picture after the level.
    int trailing = info->trailing;
    // Without -d, render's OUT.png is a trailing argument and only one level is allowed. With -d
    // there is no trailing argument and any number of levels. For "render a.lvl out.png",
    // positional has 2 and trailing 1, so levelCount is 1.
    if (info->command == Command::Render && r.directory.empty()) trailing = 1;
    // levelCount can fall below minLevels, which is at least 1. For replace with only "A B" it is
    // 2 - 2 = 0, so the parse stops. Past that check positional holds more than `trailing`
    // entries, and tail holds exactly `trailing`, which the switch below indexes.
    const int levelCount = static_cast<int>(positional.size()) - trailing;
    if (levelCount < info->minLevels) return wrongUse("missing arguments", info);
    const int maxLevels =
        info->command == Command::Render && r.directory.empty() ? 1 : info->maxLevels;
    if (maxLevels > 0 && levelCount > maxLevels) return wrongUse("too many arguments", info);
    r.levels.assign(positional.begin(), positional.begin() + levelCount);
    const std::vector<std::string> tail(positional.begin() + levelCount, positional.end());

    // Checked only after every option is read, so -o and -d clash whichever comes first on the
    // line.
    if (!r.output.empty() && !r.directory.empty())
        return wrongUse("-o and -d cannot go together", info);
    if (!r.output.empty() && r.levels.size() > 1)
        return wrongUse("-o takes one LEVEL; use -d for several", info);
    if (r.packed && r.output.empty() && r.directory.empty())
        return wrongUse("--packed goes with -o or -d (a level changed in place keeps its form)",
                        info);

    switch (info->command) {
    case Command::Render:
        // tail[0] exists here, because trailing was set to 1 for render without -d.
        if (r.directory.empty()) r.output = tail[0];
        break;
    case Command::Replace:
        // The message quotes whichever code failed, reparsing FROM to tell: if FROM parses, TO was
        // the bad one.
        if (!parseCode(tail[0], r.from) || !parseCode(tail[1], r.to))
            return wrongUse("codes are 1 to 4 hex digits, with or without 0x: '" +
                                (parseCode(tail[0], r.from) ? tail[1] : tail[0]) + "'",
                            info);
        break;
    case Command::Change:
    case Command::Scramble:
    case Command::Thin:
    case Command::Thicken:
        // The class is checked before the percent, so when both are wrong only the class is
        // reported.
        r.objectClass = parseClass(tail[0]);
        if (r.objectClass == 0)
            return wrongUse(
                "the class is techbots, bonuses, food or everything, not '" + tail[0] + "'", info);
        r.affectChoice = parsePercent(tail[1]);
        if (r.affectChoice == 0)
            return wrongUse("the percent is 10, 20, ... 100, not '" + tail[1] + "'", info);
        break;
    default:
        break;
    }
    // Only a request that passed every check above leaves as Run.
    ParsedLine line;
    line.outcome = ParsedLine::Run;
    line.request = r;
    return line;
}
