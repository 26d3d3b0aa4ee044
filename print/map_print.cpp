#include "print/map_print.h"

#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/printer.h"

void printMap(const char* name) {
    uiHooks.showMessage("Printing...");
    // The ready test comes before anything is built or sent, so a printer
    // that is off gets no partial output at all.
    if (printerOpen() != 0) {
        uiHooks.clearMessage();
        uiHooks.showMessage("PRINTER ERROR!");
        uiHooks.errorBeep();
        uiHooks.waitKeyOrClick();
        uiHooks.clearMessage();
        return;
    }
    std::vector<std::uint8_t> bytes = mapPrintBytes(*activeGrid, name, localDateTime(),
                                                    settings.PrinterStart, settings.PrinterEnd);
    // A printer that fails part-way is not reported: the print runs to its end.
    printerSend(bytes.data(), bytes.size());
    printerClose();
    uiHooks.clearMessage();
}
