#include "lvltool/lvltool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <set>

#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "lvltool/code_page_437.h"
#include "lvltool/command_line.h"
#include "lvltool/level_io.h"
#include "lvltool/level_picture.h"
#include "ops/grid_search.h"
#include "ops/maze.h"
#include "ops/mirror_level.h"
#include "ops/object_ops.h"
#include "platform/dos_files.h"
#include "platform/environment.h"
#include "platform/random.h"
#include "print/map_print.h"

#ifndef ORVANDEL_VERSION
#define ORVANDEL_VERSION "2.0"
#endif

namespace {

constexpr int StatusTrouble = 2;
constexpr const char* TileFileName = "orvandel.dat";
// zlib's fastest level: a level's picture is mostly repeated tiles, so it
// still packs to a few dozen kilobytes, in a fraction of the default's time.
constexpr int PictureCompression = 1;

void complain(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "lvltool: %s: %s\n", file.c_str(), reason.c_str());
}

// Reads a level, or says on standard error why it cannot.
bool loadLevel(const Request& r, const std::string& path, LevelGrid& grid, LevelForm& form) {
    std::string error;
    if (readLevel(path, r.shortOk, grid, form, error) == 0) return true;
    complain(path, error);
    return false;
}

// The file name without its directories.
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Standard output, checked once everything is written.
int finishOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain("standard output", std::string("cannot write: ") + std::strerror(errno));
        return StatusTrouble;
    }
    return 0;
}

// The dialogs of change, scramble, thin and thicken answered from the
// command line: the editor's code asks its two questions through the same
// hook its menus answer, so the random draws come in the editor's order.
int answers[2];
int answersGiven = 0;

int answerFromCommandLine(int, int, const char* const*, int) {
    return answersGiven < 2 ? answers[answersGiven++] : 0;
}

// The tile file, looked for as the editor does: "orvandel.dat" in the
// current directory (any case), then the installed one.
std::string defaultTileFile() {
    // Only a regular file counts: a FIFO of that name would hold up the
    // program, and the installed file is taken instead, as the editor does.
    std::string here = resolveDosPath(TileFileName);
    if (dosIsFile(TileFileName)) return here;
    std::string installed = installedDataDirectory();
    return installed.empty() ? here : installed + TileFileName;
}

// Makes the directory and its parents, as mkdir -p does.
int makeDirectory(const std::string& dir) {
    for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        const std::string part = dir.substr(0, end);
        struct stat st;
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            complain(dir, "cannot create the directory: " + std::string(std::strerror(errno)));
            return 1;
        }
        if (end == std::string::npos) {
            if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                complain(dir, "cannot create the directory: it is not a directory");
                return 1;
            }
            return 0;
        }
    }
}

int runRender(const Request& r) {
    const std::string tiles = r.tiles.empty() ? defaultTileFile() : r.tiles;
    std::vector<std::uint8_t> tileFile(TileImageBytes);
    std::string error;
    if (readFilePrefix(tiles, tileFile.data(), tileFile.size(), error) != 0) {
        complain(tiles, error.find("cannot") == 0 ? error : "not a tile file: " + error);
        return StatusTrouble;
    }
    if (!r.directory.empty() && makeDirectory(r.directory) != 0) return StatusTrouble;
    const LevelPictureView view{r.zoomedOut, r.grid};
    auto grid = std::make_unique<LevelGrid>();
    std::set<std::string> written;
    int status = 0;
    for (const std::string& level : r.levels) {
        const std::string out =
            r.directory.empty() ? r.output : joinPath(r.directory, baseName(level) + ".png");
        LevelForm form;
        std::vector<std::uint8_t> png;
        if (!loadLevel(r, level, *grid, form)) {
            status = StatusTrouble;
            continue;
        }
        if (!written.insert(out).second) {
            complain(level, out + " was already written by this run");
        } else if (encodeEgaPng(drawLevelPicture(*grid, tileFile.data(), view), png, error,
                                PictureCompression) != 0 ||
                   writeOutputFile(out, png, error) != 0) {
            complain(out, error);
        } else {
            continue;
        }
        status = StatusTrouble;
    }
    return status;
}

// The print's date and time: now, or SOURCE_DATE_EPOCH in UTC, so a print
// can be made again byte for byte.
int printTime(LocalDateTime& when) {
    std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch) {
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(epoch, &end, 10);
        if (!*epoch || *end || errno || value < 0 ||
            !gmtime_r(&(seconds = static_cast<std::time_t>(value)), &parts)) {
            complain("SOURCE_DATE_EPOCH", "not a number of seconds: '" + std::string(epoch) + "'");
            return 1;
        }
    } else {
        localtime_r(&seconds, &parts);
    }
    when = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    return 0;
}

int runPrint(const Request& r) {
    auto grid = std::make_unique<LevelGrid>();
    LevelForm form;
    if (!loadLevel(r, r.levels[0], *grid, form)) return StatusTrouble;
    LocalDateTime when{};
    if (printTime(when) != 0) return StatusTrouble;
    loadSettings();
    // Level names are upper case in the editor; here the name is shown whole.
    std::string name = baseName(r.levels[0]);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (r.text) {
        std::vector<std::uint8_t> bytes = mapPrintBytes(*grid, name.c_str(), when, "", "");
        bytes.pop_back(); // the form feed
        std::string text = codePage437ToUtf8(bytes.data(), bytes.size());
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
        std::vector<std::uint8_t> bytes =
            mapPrintBytes(*grid, name.c_str(), when, settings.PrinterStart, settings.PrinterEnd);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    return finishOutput();
}

int runDiff(const Request& r) {
    auto a = std::make_unique<LevelGrid>(), b = std::make_unique<LevelGrid>();
    LevelForm form;
    if (!loadLevel(r, r.levels[0], *a, form) || !loadLevel(r, r.levels[1], *b, form))
        return StatusTrouble;
    bool differ = false;
    for (int y = 0; y < LevelRows; ++y)
        for (int x = 0; x < LevelCols; ++x) {
            const CellCode from = gridCell(*a, x, y), to = gridCell(*b, x, y);
            if (from == to) continue;
            std::printf("%d,%d: %04X -> %04X\n", x, y, from, to);
            differ = true;
        }
    if (finishOutput() != 0) return StatusTrouble;
    return differ ? 1 : 0;
}

int runCount(const Request& r) {
    auto grid = std::make_unique<LevelGrid>();
    LevelForm form;
    if (!loadLevel(r, r.levels[0], *grid, form)) return StatusTrouble;
    // Sorted, the cells of one code stand together; a level has far fewer
    // cells than there are codes.
    std::vector<CellCode> codes(std::begin(grid->cells), std::end(grid->cells));
    std::sort(codes.begin(), codes.end());
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t end = i;
        while (end < codes.size() && codes[end] == codes[i]) ++end;
        std::printf("%04X %zu\n", codes[i], end - i);
        i = end;
    }
    return finishOutput();
}

// One changing command on activeGrid, through the editor's own operation.
void applyChange(const Request& r) {
    switch (r.command) {
    case Command::Replace:
        replaceCode(r.from, r.to);
        break;
    case Command::Mirror:
        mirrorLevel();
        break;
    case Command::Maze:
        generateMaze(r.noActives ? 0 : 1);
        break;
    case Command::Change:
        changeObjects();
        break;
    case Command::Scramble:
        scrambleObjects();
        break;
    case Command::Thin:
        thinObjects();
        break;
    case Command::Thicken:
        thickenObjects();
        break;
    default:
        break;
    }
}

int runChanges(const Request& r) {
    if (allocateGrids() != 0) {
        std::fprintf(stderr, "lvltool: out of memory\n");
        return StatusTrouble;
    }
    if (!r.directory.empty() && makeDirectory(r.directory) != 0) return StatusTrouble;
    uiHooks.popupMenu = answerFromCommandLine;
    // Without --seed the clock (or ORVANDEL_SEED) seeds the first level, as
    // in the editor; the levels after it count on from there.
    const std::uint32_t firstSeed =
        r.seedGiven ? r.seed : startupSeed(static_cast<std::uint32_t>(std::time(nullptr)));
    std::set<std::string> written;
    int status = 0;
    for (std::size_t k = 0; k < r.levels.size(); ++k) {
        const std::string& level = r.levels[k];
        std::string out = level;
        if (!r.output.empty()) out = r.output;
        if (!r.directory.empty()) out = joinPath(r.directory, baseName(level));
        LevelForm form;
        std::string error;
        if (!loadLevel(r, level, *workLevel, form)) {
            status = StatusTrouble;
            continue;
        }
        if (!r.directory.empty() && !written.insert(out).second) {
            complain(level, out + " was already written by this run");
            status = StatusTrouble;
            continue;
        }
        // Each level meets the operation as the editor's first one after
        // start-up: a fresh generator, an empty 1 x 1 pattern.
        seedRandom(firstSeed + static_cast<std::uint32_t>(k));
        std::memset(patternBuffer, 0, sizeof *patternBuffer);
        patternSize = {1, 1};
        activeGrid = workLevel;
        answers[0] = r.objectClass;
        answers[1] = r.affectChoice;
        answersGiven = 0;
        applyChange(r);
        if (r.output.empty() && r.directory.empty()) {
            // In place: the level keeps the form it had.
        } else {
            form = r.packed ? LevelForm::Encoded : LevelForm::Raw;
        }
        if (writeOutputFile(out, levelFileBytes(*workLevel, form), error) != 0) {
            complain(out, error);
            status = StatusTrouble;
        }
    }
    freeGrids();
    return status;
}

void printUsage(std::FILE* to, const std::string& usage) {
    std::fprintf(to, "Usage: %s", usage.c_str());
}

} // namespace

int runLvltool(int argc, const char* const* argv) {
    const ParsedLine line = parseCommandLine(argc, argv);
    switch (line.outcome) {
    case ParsedLine::Help:
        std::fputs(line.text.c_str(), stdout);
        return finishOutput();
    case ParsedLine::Version:
        std::printf("lvltool (Orvandel) %s\n", ORVANDEL_VERSION);
        return finishOutput();
    case ParsedLine::WrongUse:
        std::fprintf(stderr, "lvltool: %s\n", line.text.c_str());
        printUsage(stderr, line.usage);
        std::fprintf(stderr, "Try 'lvltool --help' for more information.\n");
        return StatusTrouble;
    case ParsedLine::Run:
        break;
    }
    const Request& r = line.request;
    switch (r.command) {
    case Command::Render:
        return runRender(r);
    case Command::Print:
        return runPrint(r);
    case Command::Diff:
        return runDiff(r);
    case Command::Count:
        return runCount(r);
    default:
        return runChanges(r);
    }
}
