#include "print/map_print.h"

#include <cstdio>
#include <cstring>

#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/printer.h"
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
    out.reserve(std::strlen(setupString) + 80 + LevelCells + 2 * LevelRows + 1 +
                std::strlen(endString));
    append(out, setupString);

    // The year prints in full: four digits, not two.
    char heading[160];
    std::snprintf(heading, sizeof heading,
                  "\r\nOrvandel 2.0 Map Print  -  %s  -  %02d/%02d/%02d %02d:%02d\r\n\r\n", name,
                  when.month, when.day, when.year, when.hour, when.minute);
    append(out, heading);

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

namespace {

void reportPrinterError() {
    uiHooks.clearMessage();
    uiHooks.showMessage("PRINTER ERROR!");
    uiHooks.errorBeep();
    uiHooks.waitKeyOrClick();
    uiHooks.clearMessage();
}

} // namespace

void printMap(const char* name) {
    uiHooks.showMessage("Printing...");
    // A printer may keep us a while: the user sees the message meanwhile.
    uiHooks.showNow();
    // The ready test comes before anything is built or sent, so a printer
    // that is off gets no partial output at all.
    if (printerOpen() != 0) {
        reportPrinterError();
        return;
    }
    std::vector<std::uint8_t> bytes = mapPrintBytes(*activeGrid, name, localDateTime(),
                                                    settings.PrinterStart, settings.PrinterEnd);
    // A device that fails part-way is not reported: the print runs to its
    // end. A print command says at its end whether it printed.
    printerSend(bytes.data(), bytes.size());
    if (printerClose() != 0) {
        reportPrinterError();
        return;
    }
    uiHooks.clearMessage();
}
