// fuzz-seeds: writes the fuzz targets' starting inputs into the source tree,
// every one made by the project's own code from the demo levels, the demo
// settings and our tile pictures. Run it again after changing a target's
// input format:
//
//     build/bin/fuzz-seeds <source directory> build/share/orvandel/orvandel.dat
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "codec/level_codec.h"
#include "editor/tests/fuzz_script.h"
#include "level/level_grid.h"
#include "picback/tests/pcx_header.h"
#include "tools/demo/demo_levels.h"
#include "tools/tilesheet/tests/hostile_png.h"
#include "tools/tilesheet/tile_sheet.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Root under which every seed is written. main sets it before any seed call.
std::string sourceDir;

// Creates the target directory with its parents if missing, then writes the bytes exactly through
// a temporary binary ofstream.
void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::path dir = fs::path(sourceDir) / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// a is taken by value so the copy can be extended and returned without touching the caller's
// bytes.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Serialises a built grid to the level file byte layout, LevelFileBytes long.
Bytes levelBytes(void (*build)(LevelGrid&)) {
    auto grid = std::make_unique<LevelGrid>();
    build(*grid);
    Bytes bytes(LevelFileBytes);
    gridToBytes(*grid, bytes.data());
    return bytes;
}

// The coded stream of the bytes, as lvlpack writes it after the signature.
Bytes encoded(const Bytes& raw) {
    // encodeLevel works on FILE streams, so the raw bytes go through two temporary files. The
    // coded length is read with ftell on the output before rewinding.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fwrite(raw.data(), 1, raw.size(), in);
    std::rewind(in);
    encodeLevel(in, out);
    Bytes coded(static_cast<std::size_t>(std::ftell(out)));
    std::rewind(out);
    // If the read comes back short, an empty vector is returned instead of partial data.
    if (!coded.empty() && std::fread(coded.data(), 1, coded.size(), out) != coded.size())
        coded = {};
    std::fclose(in);
    std::fclose(out);
    return coded;
}

// A 16-colour PCX picture of a level's top-left corner, run-length coded as
// paint programs write it: runs of equal bytes, and any byte of 0xC0 or
// above as a run of one.
Bytes pcxOf(const Bytes& level, int width, int height, int bytesPerLine) {
    // Each scan line holds four bit planes of bytesPerLine bytes. They are gathered first and then
    // run-length coded as a whole line.
    Bytes file = pcxHeader16(width, height, bytesPerLine);
    for (int y = 0; y < height; ++y) {
        Bytes line;
        for (int plane = 0; plane < 4; ++plane)
            for (int x = 0; x < bytesPerLine; ++x) {
                // Each level cell a 8-pixel block, its code's bits as colours.
                std::uint8_t code = level[((y / 8) * 128 + x) * 2 % level.size()];
                // Plane n takes bit n of the code. Every third row uses 0xF0 instead of 0xFF, so
                // the data is not one long run.
                line.push_back((code >> plane) & 1 ? (y % 3 ? 0xFF : 0xF0) : 0x00);
            }
        for (std::size_t i = 0; i < line.size();) {
            std::size_t run = 1;
            while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
            // A lone byte of 0xC0 or above would be read as a count, so it is written as a run of
            // one.
            if (run > 1 || line[i] >= 0xC0) file.push_back(static_cast<std::uint8_t>(0xC0 | run));
            file.push_back(line[i]);
            i += run;
        }
    }
    return file;
}

void settingsSeeds() {
    const std::string target = "level/tests/seeds/fuzz_settings";
    seed(target, "demo.cfg", text(DemoSettingsText));
    // Mixes CRLF and LF endings, control bytes, a commented key, a key with a leading space, a
    // lower-case key and a last line with no newline.
    seed(target, "every-key.cfg",
         text("SwapMouseButtons=Yes\r\nAutoFilename=No\nLinkCursors=Yes\nDisplayMousePos=No\n"
              "DisplayOBID=Yes\nSilent=Yes\nEditGrid=Yes\nVornPath=C:\\GAME\nLevelPath=levels\\\n"
              "PrinterStart=\x1b@  \nPrinterEnd=\x0c\n#Silent=Yes\n Silent=Yes\nsilent=yes"));
    // Values of 122, 140 and 90 characters, plus a repeated LevelPath key, give long and duplicate
    // lines.
    seed(target, "long-lines.cfg",
         text("VornPath=" + std::string(122, 'v') + "\nPrinterEnd=" + std::string(140, 'e') +
              "\nLevelPath=short\nLevelPath=" + std::string(90, 'l') + "\\\\\n"));
}

void codecSeeds(const Bytes& sample, const Bytes& library) {
    Bytes small = {0x00, 0x01, 0x41, 0x80, 0x00, 0x41, 0x61, 0x62, 0x63};
    // Each target's own leading bytes are put in front of the payload with cat. The decode seeds
    // carry the coded stream, and the round-trip seeds carry raw bytes.
    seed("codec/tests/seeds/fuzz_codec_decode", "sample", cat({3, 5}, encoded(sample)));
    seed("codec/tests/seeds/fuzz_codec_decode", "small", cat({0, 0}, encoded(small)));
    seed("codec/tests/seeds/fuzz_codec_roundtrip", "sample", cat({3}, sample));
    seed("codec/tests/seeds/fuzz_codec_roundtrip", "small", cat({1}, small));
    // Three levels in a row cross the 64 KB blocks the streams read.
    Bytes signature(encodedSignature, encodedSignature + EncodedSignatureBytes);
    seed("codec/tests/seeds/fuzz_codec_stream", "levels", cat(cat(sample, library), sample));
    seed("codec/tests/seeds/fuzz_codec_stream", "packed", cat(signature, encoded(library)));
    seed("codec/tests/seeds/fuzz_codec_stream", "signature", signature);
}

void pictureSeeds(const Bytes& sample, const std::string& tileFile) {
    const std::string pcx = "picback/tests/seeds/fuzz_pcx_loader";
    seed(pcx, "backdrop.pcx", pcxOf(sample, 320, 200, 40));
    seed(pcx, "narrow.pcx", pcxOf(sample, 100, 30, 13));
    // A third of a valid PCX gives a file whose header is intact but whose image data ends early.
    Bytes cut = pcxOf(sample, 208, 160, 26);
    cut.resize(cut.size() / 3);
    seed(pcx, "cut-short.pcx", cut);

    std::vector<TilePicture> pictures;
    std::string error;
    Bytes png;
    const std::string sheets = "tools/tilesheet/tests/seeds/fuzz_png_sheet";
    // The real tile file is required. If it cannot be read or its sheet cannot be encoded, the run
    // stops with status 1.
    if (readTileFile(tileFile, pictures, error) != 0 ||
        encodeEgaPng(sheetFromPictures(pictures), png, error) != 0) {
        std::fprintf(stderr, "fuzz-seeds: %s\n", error.c_str());
        std::exit(1);
    }
    seed(sheets, "tiles.png", png);
    // Default-constructed pictures, TileFileCount of them, give a sheet with no drawn detail. The
    // result of encoding it is not checked.
    std::vector<TilePicture> plain(TileFileCount);
    encodeEgaPng(sheetFromPictures(plain), png, error);
    seed(sheets, "plain.png", png);
    seed(sheets, "hostile.png", hostilePng());

    std::vector<std::uint8_t> tiles;
    readTileFileBytes(tileFile, tiles, error);
    seed("editor/tests/seeds/fuzz_tile_file", "orvandel.dat", tiles);
}

// The level operations' input: seed, palette, operations, then four bits a
// cell. The sample level's sixteen commonest codes make the palette.
void levelOpsSeeds(const Bytes& sample) {
    // Counts how often each two-byte little-endian cell code occurs, using a linear search over
    // the distinct codes seen so far.
    std::vector<std::pair<int, CellCode>> counts;
    for (std::size_t i = 0; i < sample.size(); i += 2) {
        CellCode code = static_cast<CellCode>(sample[i] | sample[i + 1] << 8);
        auto it = std::find_if(counts.begin(), counts.end(),
                               [code](const auto& c) { return c.second == code; });
        if (it == counts.end())
            counts.push_back({1, code});
        else
            ++it->first;
    }
    // Sorting the pairs in reverse gives the highest counts first, with ties broken by the larger
    // code.
    std::sort(counts.rbegin(), counts.rend());
    // Keeps the 16 commonest codes. If there are fewer than 16 distinct codes, the list is padded
    // with zero-count 0x3000 entries.
    counts.resize(16, {0, 0x3000});
    Bytes cells;
    // Four bytes are two cells, packed into one byte with the first cell in the low nibble. A code
    // outside the palette becomes index 0.
    for (std::size_t i = 0; i < sample.size(); i += 4) {
        auto index = [&](std::size_t at) {
            CellCode code = static_cast<CellCode>(sample[at] | sample[at + 1] << 8);
            for (int k = 0; k < 16; ++k)
                if (counts[k].second == code) return k;
            return 0;
        };
        cells.push_back(static_cast<std::uint8_t>(index(i) | index(i + 2) << 4));
    }
    // One seed for each operation number 0..11, all sharing the same palette and cells.
    for (int operation = 0; operation < 12; ++operation) {
        Bytes input = {42, 0};
        for (const auto& c : counts)
            input.insert(input.end(), {std::uint8_t(c.second), std::uint8_t(c.second >> 8)});
        input.push_back(1); // one operation
        Bytes steps = {static_cast<std::uint8_t>(operation), 20, 30, 0x80, 0x2A, 0x40, 0x02, 1, 1};
        // The operation's step bytes are zero-padded to a fixed 40 bytes.
        steps.resize(40, 0);
        input.insert(input.end(), steps.begin(), steps.end());
        seed("ops/tests/seeds/fuzz_level_ops", "operation-" + std::to_string(operation),
             cat(input, cells));
    }
}

// The flood's input: start cell, pattern size and cells, then two bits a
// cell: the sample level's background, solid and object cells told apart.
void floodSeeds(const Bytes& sample) {
    // Two bits a cell, rounded up to whole bytes.
    Bytes bits((LevelCells + 3) / 4, 0);
    for (int i = 0; i < LevelCells; ++i) {
        CellCode code = static_cast<CellCode>(sample[2 * i] | sample[2 * i + 1] << 8);
        // Codes below 0x1800 are kind 0, codes below 0x3000 kind 1, and the rest kind 2.
        int kind = code < 0x1800 ? 0 : code < 0x3000 ? 1 : 2;
        // Cell i goes into byte i / 4 at bit 2 * (i % 4). For example, cell 5 sets bits 2 and 3 of
        // bits[1].
        bits[i / 4] |= static_cast<std::uint8_t>(kind << (2 * (i % 4)));
    }
    seed("ops/tests/seeds/fuzz_flood", "sample", cat({20, 10, 1, 1, 0, 0, 0, 0}, bits));
    seed("ops/tests/seeds/fuzz_flood", "pattern", cat({64, 45, 3, 2, 0x1B, 0xE4, 0x4E, 0}, bits));
}

void nameSeeds() {
    // The names mix backslash and slash separators, several dots, a wildcard, a parent step and a
    // trailing separator.
    const char* names[] = {"GAME\\KORMATH1.KZ1", "game/x",         "Levels\\A.B.C",
                           "LIBRARY.OV",         "orvandel.cfg",   "Game/../library.ov",
                           "KORMATH1.KZ?",       "game\\zero.dat", "levels\\level\\"};
    int n = 0;
    for (const char* name : names)
        seed("platform/tests/seeds/fuzz_dos_names", "name-" + std::to_string(n++), text(name));
}

// Script steps for the seeds: typed keys (newline for Enter, ESC for Esc)
// and pointer states (x, y, buttons).
void keysOf(Bytes& out, const std::string& typed) {
    // Newline becomes 13 and ESC becomes 27. Every other character is passed as its own value.
    for (char c : typed) fuzz_script::appendKey(out, c == '\n' ? 13 : c == '\x1b' ? 27 : c);
}
void pointer(Bytes& out, std::initializer_list<std::array<int, 3>> states) {
    // Each {x, y, buttons} triple becomes one pointer step.
    for (const auto& [x, y, buttons] : states) fuzz_script::appendMouse(out, x, y, buttons);
}

// Scripts that reach every menu entry, dialog and kind of press.
void editorSeeds() {
    using namespace fuzz_script;
    // start becomes the first byte of the seed. write then appends the script's steps after it.
    struct Script {
        const char* name;
        std::uint8_t start;
        void (*write)(Bytes&);
    };
    const Script scripts[] = {
        {"file-new-open-save", 0, [](Bytes& s) { keysOf(s, "fnfo11fsfa21"); }},
        {"file-open-typed", 2, [](Bytes& s) { keysOf(s, "folibrary.ov\nfo\x1b"); }},
        {"file-print-exit", 0, [](Bytes& s) { keysOf(s, "fpfxnfxy"); }},
        {"print-not-ready", 1, [](Bytes& s) { keysOf(s, "fp "); }},
        {"edit-picks", 0,
         [](Bytes& s) {
             keysOf(s, "er");
             pointer(s, {{40, 40, 1}, {40, 40, 0}, {200, 100, 1}, {200, 100, 0}});
             keysOf(s, "ep");
             pointer(s, {{60, 300, 1}, {60, 300, 0}});
             keysOf(s, "ef");
             pointer(s, {{300, 200, 1}, {300, 200, 0}});
         }},
        {"view", 16, [](Bytes& s) { keysOf(s, "vsvgvzvz\t"); }},
        {"special", 32, [](Bytes& s) { keysOf(s, "smsgsct0sse5stb9shf1sc\x1bst"); }},
        {"capture-stamp", 0,
         [](Bytes& s) {
             pointer(s, {{100, 100, 2},
                         {180, 150, 2},
                         {220, 200, 2},
                         {220, 200, 0},
                         {400, 300, 1},
                         {400, 300, 0},
                         {420, 300, 1},
                         {440, 320, 1},
                         {440, 320, 0}});
         }},
        {"tile-steps", 8,
         [](Bytes& s) {
             appendShift(s, true);
             pointer(s, {{50, 50, 1}, {50, 50, 0}, {50, 50, 2}, {50, 50, 0}});
             appendShift(s, false);
         }},
        {"moves-and-zoom", 4,
         [](Bytes& s) {
             // Negative numbers and plain characters alike are passed to appendKey as they stand.
             for (int key : {-72, -80, -75, -77, -71, -79, -73, -81, -15, int('?'), -15, 9, -81, 9})
                 appendKey(s, key);
             pointer(s, {{600, 400, 1}, {600, 400, 0}});
         }},
        // The menu titles, then an entry, a press dragged onto an entry, and
        // a click on the map under an open menu.
        {"menus-by-mouse", 0,
         [](Bytes& s) {
             pointer(s, {{20, 8, 1},
                         {20, 8, 0},
                         {30, 28, 1},
                         {30, 28, 0},
                         {70, 8, 1},
                         {70, 8, 0},
                         {110, 8, 1},
                         {110, 40, 1},
                         {110, 40, 0},
                         {170, 8, 1},
                         {170, 8, 0},
                         {500, 400, 1},
                         {500, 400, 0}});
         }},
        {"close-button", 0,
         [](Bytes& s) {
             appendClose(s);
             keysOf(s, "n");
             appendClose(s);
             appendClose(s);
         }},
    };
    // Each script gets its own seed file, named after the script.
    for (const Script& script : scripts) {
        Bytes bytes = {script.start};
        script.write(bytes);
        seed("editor/tests/seeds/fuzz_editor", script.name, bytes);
    }
}

} // namespace

// Exactly two arguments are required: the source directory and the tile file.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage:  fuzz-seeds <source directory> <orvandel.dat>\n");
        return 1;
    }
    // sourceDir must be set before any seed function runs, since seed writes under it.
    sourceDir = argv[1];
    // Both demo levels are built once and shared by the codec, picture, operation and flood seeds.
    const Bytes sample = levelBytes(buildSampleLevel);
    const Bytes library = levelBytes(buildLibraryLevel);
    settingsSeeds();
    codecSeeds(sample, library);
    pictureSeeds(sample, argv[2]);
    levelOpsSeeds(sample);
    floodSeeds(sample);
    nameSeeds();
    editorSeeds();
    return 0;
}
