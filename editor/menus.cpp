#include "editor/menus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/box3d.h"
#include "editor/hotkey_text.h"
#include "editor/message_line.h"
#include "editor/viewport.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

char upperAscii(int c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLetterOrDigit(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

// The entry chosen by a hotkey, or 0 when no entry has it.
int entryOfHotkey(const char* const* entries, int n, int key) {
    char wanted = upperAscii(key);
    for (int k = 0; k < n; ++k)
        if (menuHotkey(entries[k]) == wanted) return k + 1;
    return 0;
}

// popupMenu, except that with a non-zero closeResult a press of the window's
// close button while the menu is open ends it with that result.
int runMenu(int x, int y, const char* const* entries, int count, int closeResult) {
    const MenuLayout layout = menuLayout(x, y, entries, count);
    const int n = layout.count;
    const int right = layout.right;

    void* saved = std::malloc(imagesize(x, y, right, layout.bottom));
    if (!saved) return 0;

    mouseHide();
    getimage(x, y, right, layout.bottom, saved);
    drawMenu(x, y, entries, layout);
    mouseShow();
    // The click that opened the menu must not also choose in it.
    waitMouseRelease();

    // Entry k (from 1) owns the pixel rows y - 5 + 10k .. y + 4 + 10k.
    const int areaLeft = x + 5, areaTop = y + 5, areaRight = right - 5, areaBottom = y + 4 + 10 * n;
    int result = 0;
    for (;;) {
        if (closeResult != 0 && closeRequested()) {
            result = closeResult;
            break;
        }
        if (keyWaiting()) {
            int key = readKey();
            if (key == 27) break;
            if (isLetterOrDigit(key)) {
                result = entryOfHotkey(entries, n, key);
                if (result) break;
            }
        }
        readMouse();
        if (mouseState.buttons == 0) {
            waitForInput(-1);
            continue;
        }
        // The menu lies over the map: a press there ends the menu when the
        // button comes up, with the entry under the pointer at that moment.
        if (mouseInRect(0, 16, 639, viewport.mapBottom)) waitMouseRelease();
        // A press on the top bar lands here with the button still held, so
        // the main loop sees it and opens the menu whose title is pressed.
        if (!mouseInRect(areaLeft, areaTop, areaRight, areaBottom)) break;
        waitMouseRelease();
        readMouse();
        if (mouseInRect(areaLeft, areaTop, areaRight, areaBottom))
            result = (mouseState.mouseY - y + 5) / 10;
        break;
    }

    mouseHide();
    putimage(x, y, saved, 0);
    mouseShow();
    std::free(saved);
    return result;
}

int titledMenu(const char* title, int x, int y, const char* const* entries, int count,
               int closeResult = 0) {
    showMessage(title);
    int result = runMenu(x, y, entries, count, closeResult);
    clearMessage();
    return result;
}

} // namespace

char menuHotkey(const char* entry) {
    const char* tilde = std::strchr(entry, '~');
    if (!tilde || tilde[1] == '\0') return 0;
    return upperAscii(static_cast<unsigned char>(tilde[1]));
}

MenuLayout menuLayout(int x, int y, const char* const* entries, int count) {
    int n = 0;
    int maxLen = 0;
    const int limit = std::min(count, MaxMenuEntries);
    while (n < limit && entries[n] && hotkeyTextLength(entries[n]) > 0) {
        maxLen = std::max(maxLen, static_cast<int>(hotkeyTextLength(entries[n])));
        ++n;
    }
    return {n, x + HotkeyCharAdvance * maxLen + 10, y + 10 * n + 10};
}

void drawMenu(int x, int y, const char* const* entries, const MenuLayout& layout) {
    draw3DBox(x, y, layout.right, layout.bottom);
    for (int k = 0; k < layout.count; ++k) drawHotkeyText(x + 5, y + 6 + 10 * k, entries[k]);
}

int popupMenu(int x, int y, const char* const* entries, int count) {
    return runMenu(x, y, entries, count, 0);
}

int fileMenu() {
    static const char* const entries[] = {"~N~ew",     "~O~pen",  "~S~ave",
                                          "Save ~A~s", "~P~rint", "E~x~it"};
    return titledMenu("File Menu", 5, 16, entries, 6);
}

int editMenu() {
    static const char* const entries[] = {"Search & ~R~eplace", "Search & ~P~aste",
                                          "~F~lood Paste"};
    return titledMenu("Edit Menu", 50, 16, entries, 3);
}

int viewMenu() {
    static const char* const entries[] = {"~S~wap Screens", "~G~rid On/Off", "~Z~oom In/Out"};
    return titledMenu("View Menu", 95, 16, entries, 3);
}

int specialMenu() {
    static const char* const entries[] = {"~M~irror Level", "~G~enerate Maze", "~C~hange",
                                          "~S~cramble",     "~T~hin",          "T~h~icken"};
    return titledMenu("Special Menu", 140, 16, entries, 6);
}

int quitMenu() {
    static const char* const entries[] = {"~Y~es, Quit Orvandel", "~N~o, Return To Editor"};
    // Pressing the window's close button again while this menu asks counts
    // as Yes: the user plainly wants out.
    return titledMenu("Quit Menu", 5, 16, entries, 2, 1);
}

int waitKeyOrClick() {
    // The message this wait is for is up only now: a press made before it
    // showed (during a print, say) is no answer to it.
    dropPointerReports();
    for (;;) {
        readMouse();
        if (mouseState.buttons != 0) {
            waitMouseRelease();
            return 1;
        }
        if (keyWaiting()) {
            readKey();
            return 0;
        }
        waitForInput(-1);
    }
}
