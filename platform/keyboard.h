// The keyboard as the editor knows it: a small buffer of keys, each read as
// one signed code. The backend reports raw key presses (scancode and
// modifiers); the translation and the decoding live here.
#pragma once

#include <cstdint>

// Non-zero when a key is waiting; the key stays in the buffer. Handles
// pending window events first; never waits for a key.
int keyWaiting();

// The next key, waiting for one when none is waiting. A plain key gives its
// character code 1..255 (letters follow Shift and Caps Lock; Enter 13, Esc
// 27, Backspace 8, Tab 9, Ctrl+letter 1..26). An extended key gives minus its
// PC scan code: Up -72, Down -80, Left -75, Right -77, Home -71, End -79,
// PgUp -73, PgDn -81, Ins -82, Del -83, F1..F10 -59..-68, Shift+Tab -15,
// Alt+letter minus the letter's scan code (Alt+X -45).
int readKey();

// 1 when either Shift key is down now, else 0.
int shiftHeld();

// Modifier bits that the backends report with a key press.
enum KeyModifier : unsigned {
    KeyModShift = 1,
    KeyModCtrl = 2,
    KeyModAlt = 4,
    KeyModCapsLock = 8,
    KeyModNumLock = 16, // keypad keys give digits rather than moves
};

// For the backends: a key went down (or repeated). `scancode` is the USB HID
// usage id of the key (the numbering SDL's scancodes use). `layoutLetter`,
// when it is 'a'..'z', is the letter the user's keyboard layout puts on that
// key: with Ctrl or Alt the key counts as that letter's key (Alt+X is the key
// marked X on any layout). Keys that type a character are better reported
// through keyTyped, with the character the layout gives; reported here they
// follow the US layout. Keys that give no code (a lone Shift, unknown keys)
// are ignored. When the buffer is full (15 keys, as on the PC) the key is
// dropped.
void keyPressed(int scancode, unsigned modifiers, int layoutLetter = 0);

// Whether the key, with these modifiers, types a character of the user's
// layout ('?', digits, '.', letters, ...) rather than giving a code of its
// own (arrows, Home, Tab, Esc, Enter, Backspace, function keys, and every
// key with Ctrl or Alt). For such a key the backend reports what it typed
// with keyTyped, or nothing when it typed nothing (a dead key).
bool keyTypesCharacter(int scancode, unsigned modifiers);

// For the backends: a key typed `character` on the user's layout, as a code
// of the PC's character set. Printable ASCII (32..126) is taken; anything
// else gives no key. `scancode` is the usage id of the key, 0 when unknown.
void keyTyped(int scancode, int character);

// For the backends: the entry that readKey decodes, as the PC keyboard buffer
// held it: scan code in the high byte, character in the low byte. A
// character of 0 marks an extended key (readKey gives minus the scan code).
// Returns 0 for keys that give no code.
std::uint16_t translateKey(int scancode, unsigned modifiers, int layoutLetter = 0);

// For the backends and tests: puts one buffer entry (scan code << 8 |
// character) into the buffer, with no modifiers. Returns 0, or 1 when the
// buffer is full.
int pushKeyEntry(std::uint16_t entry);

// The KeyModifier bits that were down with the key readKey gave last (0
// before any key, and for entries pushed without modifiers).
unsigned lastKeyModifiers();

// Number of keys in the buffer, without handling events.
int keysBuffered();

// Empties the key buffer.
void clearKeyBuffer();
