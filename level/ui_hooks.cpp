/*
 * Starts every hook as a no-op, with popupMenu answering 0 as if dismissed; resetUiHooks restores
 * exactly these defaults.
 */
#include "level/ui_hooks.h"

namespace {
void noMessage(const char*) {}
void nothing() {}
int dismissed(int, int, const char* const*, int) {
    return 0;
}
} // namespace

UiHooks uiHooks = {noMessage, nothing, nothing, nothing, dismissed, nothing};

void resetUiHooks() {
    uiHooks = {noMessage, nothing, nothing, nothing, dismissed, nothing};
}
