#include "print/map_print.h"

#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/printer.h"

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
