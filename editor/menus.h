// Drop-down menus over the map, the editor's five menus, and the wait for a
// key or a click after an error.
#pragma once

// A menu shows at most this many entries.
constexpr int MaxMenuEntries = 12;

// The hotkey of a menu entry: the character after its first '~', in upper
// case; 0 when the entry has no '~' or nothing follows it.
char menuHotkey(const char* entry);

// Where a menu goes: how many entries it shows and the box's far corner.
struct MenuLayout {
    int count;  // entries shown: up to 12, ending at the first one with no visible character
    int right;  // x + 9 x longest entry + 10
    int bottom; // y + 10 x count + 10
};

// The layout of a menu at (x, y) with these entries (at most count of them).
MenuLayout menuLayout(int x, int y, const char* const* entries, int count);

// Draws the menu's raised box and its entries, one per 10 pixel rows. Does
// not hide the pointer or save what was under the box.
void drawMenu(int x, int y, const char* const* entries, const MenuLayout& layout);

// Shows a menu with its top-left corner at (x, y) and waits for a choice.
// Takes at most count entries (and at most 12), stopping at the first one
// with no visible character. Returns the chosen entry's number from 1, or 0
// when the menu was dismissed: Esc, a release outside the entries, a press on
// the top bar (the button stays held so the caller can open the menu under
// it), or no memory to save the screen under the box. A letter or digit
// chooses the first entry whose hotkey matches it, ignoring case. The screen
// under the box is restored before it returns.
int popupMenu(int x, int y, const char* const* entries, int count);

// The editor's menus: each shows its title on the message line, runs its
// popupMenu, clears the message line and returns popupMenu's result.
// File: 1 New, 2 Open, 3 Save, 4 Save As, 5 Print, 6 Exit.
int fileMenu();
// Edit: 1 Search & Replace, 2 Search & Paste, 3 Flood Paste.
int editMenu();
// View: 1 Swap Screens, 2 Grid On/Off, 3 Zoom In/Out.
int viewMenu();
// Special: 1 Mirror Level, 2 Generate Maze, 3 Change, 4 Scramble, 5 Thin,
// 6 Thicken.
int specialMenu();
// Quit: 1 Yes, 2 No. A press of the window's close button while it is open
// is taken as Yes.
int quitMenu();

// Waits, without a time limit, for a mouse button or a key. A click returns
// 1 once every button is up again; a key is consumed and returns 0.
int waitKeyOrClick();
