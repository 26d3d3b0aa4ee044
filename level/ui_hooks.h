// What the level library and the level operations need from the editor's
// screen: messages, the error beep and the wait for the user. The editor
// fills these in at start; until then they do nothing, so the libraries run
// in tools and tests without a screen.
#pragma once

struct UiHooks {
    void (*showMessage)(const char* text);
    void (*clearMessage)();
    void (*errorBeep)();
    void (*waitKeyOrClick)();
    // Shows a pop-up menu with its top-left corner at (x, y) and waits for a
    // choice: the entry's number from 1, or 0 when the menu was dismissed.
    // Entries mark their hotkey letter between '~' signs ("~T~echbots").
    int (*popupMenu)(int x, int y, const char* const* entries, int count);
    // Puts what was drawn on the window now, before work that may take a
    // while without looking at the user (a file, the printer), so its
    // message is seen while it lasts.
    void (*showNow)();
};

extern UiHooks uiHooks;

// Puts every hook back to doing nothing.
void resetUiHooks();
