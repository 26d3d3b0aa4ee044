#include "editor/ui_hooks_install.h"

#include "editor/menus.h"
#include "editor/message_line.h"
#include "editor/sounds.h"
#include "level/ui_hooks.h"
#include "platform/display.h"

namespace {

// The level library does not care how the wait ended.
void waitForUser() {
    waitKeyOrClick();
}

} // namespace

void installUiHooks() {
    uiHooks.showMessage = showMessage;
    uiHooks.clearMessage = clearMessage;
    uiHooks.errorBeep = errorBeep;
    uiHooks.waitKeyOrClick = waitForUser;
    uiHooks.popupMenu = popupMenu;
    uiHooks.showNow = displayRefresh;
}
