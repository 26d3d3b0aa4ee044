#include "level/ui_hooks.h"

namespace {
void noMessage(const char*) {}
void nothing() {}
} // namespace

UiHooks uiHooks = {noMessage, nothing, nothing, nothing};

void resetUiHooks() { uiHooks = {noMessage, nothing, nothing, nothing}; }
