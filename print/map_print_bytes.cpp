// The bytes of a map print, apart from the printer, so programs without one
// (tests, lvltool) build exactly what File -> Print sends.
#include <cstdio>
#include <cstring>

#include "print/map_print.h"
#include "print/print_char_table.h"

namespace {

void append(std::vector<std::uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}

} // namespace

std::vector<std::uint8_t> mapPrintBytes(const LevelGrid& grid, const char* name,
                                        const LocalDateTime& when, const char* setupString,
                                        const char* endString) {
    std::vector<std::uint8_t> out;
    out.reserve(std::strlen(setupString) + 80 + std::strlen(name) + LevelCells + 2 * LevelRows + 1 +
                std::strlen(endString));
    append(out, setupString);

    // The year prints in full: four digits, not two. The name goes in whole,
    // however long, so the heading is put together around it.
    char date[64];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d %02d:%02d", when.month, when.day, when.year,
                  when.hour, when.minute);
    append(out, "\r\nOrvandel 2.0 Map Print  -  ");
    append(out, name);
    append(out, "  -  ");
    append(out, date);
    append(out, "\r\n\r\n");

    for (int y = 0; y < LevelRows; ++y) {
        for (int x = 0; x < LevelCols; ++x)
            out.push_back(printCharOf(grid.cells[y * LevelCols + x]));
        out.push_back('\r');
        out.push_back('\n');
    }
    out.push_back('\f');
    append(out, endString);
    return out;
}
