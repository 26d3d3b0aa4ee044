/*
 * Builds the title text and passes it to the display only when it changes; shownTitle and
 * titleShown remember the last title set, and forgetWindowTitle clears that memory so the next
 * update sets it again.
 */
#include "editor/window_title.h"

#include "editor/edit_history.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "platform/display.h"

namespace {

constexpr const char* ProgramTitle = "Orvandel 2.0";

std::string shownTitle;
bool titleShown = false;

} // namespace

std::string windowTitle(const char* name, bool modified) {
    std::string title = modified ? "*" : "";
    // Example: ("A.KZ1", true) gives "*A.KZ1 - Orvandel 2.0"; an empty name leaves just "*Orvandel
    // 2.0".
    if (name[0] != '\0') title += std::string(name) + " - ";
    return title + ProgramTitle;
}

void updateWindowTitle() {
    const std::string title = windowTitle(levelName[currentScreen], levelModified(currentScreen));
    if (titleShown && title == shownTitle) return;
    displaySetTitle(title.c_str());
    shownTitle = title;
    titleShown = true;
}

void forgetWindowTitle() {
    titleShown = false;
}
