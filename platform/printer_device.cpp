// The printer of the windowed editor: a device, a file or a command.
#include "platform/printer.h"

int printerOpen() {
    return 1;
}
int printerSend(const void*, std::size_t) {
    return 1;
}
void printerClose() {}
