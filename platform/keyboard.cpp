#include "platform/keyboard.h"

#include "platform/display.h"
#include "platform/key_table.h"

namespace {

// The PC's buffer held 16 words with one always free, so 15 keys; a key
// held down while the editor is busy cannot pile up more than that.
constexpr int BufferSlots = 16;
std::uint16_t buffer[BufferSlots];
// The modifiers that came with each key: Ctrl+Z and Ctrl+Shift+Z give the
// same code, and only these tell them apart.
unsigned bufferModifiers[BufferSlots];
int head = 0, tail = 0;
unsigned lastModifiers = 0;

int pushWithModifiers(std::uint16_t value, unsigned modifiers) {
    const int next = (tail + 1) % BufferSlots;
    if (next == head) return 1;
    buffer[tail] = value;
    bufferModifiers[tail] = modifiers;
    tail = next;
    return 0;
}

constexpr std::uint16_t entry(int scan, int character) {
    return static_cast<std::uint16_t>((scan << 8) | (character & 0xFF));
}

// Scan codes that the BIOS gives F1..F10 with Shift, Ctrl and Alt.
constexpr int ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
// Alt with the digit row 1..0, '-' and '=' gives these scan codes.
constexpr int AltDigit1 = 120;

// Ctrl with the moves gives scan codes of their own.
int ctrlMoveScan(int scan) {
    switch (scan) {
    case 75:
        return 115; // Ctrl+Left
    case 77:
        return 116; // Ctrl+Right
    case 79:
        return 117; // Ctrl+End
    case 81:
        return 118; // Ctrl+PgDn
    case 71:
        return 119; // Ctrl+Home
    case 73:
        return 132; // Ctrl+PgUp
    default:
        return scan;
    }
}

} // namespace

std::uint16_t translateKey(int scancode, unsigned modifiers, int layoutLetter) {
    // A letter key is taken as the key of the letter it carries.
    if (layoutLetter >= 'a' && layoutLetter <= 'z') scancode = UsageA + (layoutLetter - 'a');
    if (scancode < 0 || scancode >= KeyTableSize) return 0;
    const KeyTableEntry& key = keyTable[scancode];
    if (key.scan == 0) return 0;
    const bool shift = modifiers & KeyModShift;
    const bool ctrl = modifiers & KeyModCtrl;
    const bool alt = modifiers & KeyModAlt;

    const bool keypadDigit = scancode >= UsageKeypad1 && scancode <= UsageKeypadPeriod;
    // Without NumLock the keypad's digits are the moves (keypad 5 gives nothing).
    if (keypadDigit && !(modifiers & KeyModNumLock)) {
        if (key.scan == 76) return 0;
        return entry(ctrl ? ctrlMoveScan(key.scan) : key.scan, 0);
    }

    if (key.plain == 0) { // an extended key
        if (scancode >= UsageF1 && scancode <= UsageF10) {
            const int n = scancode - UsageF1;
            if (alt) return entry(AltF1 + n, 0);
            if (ctrl) return entry(CtrlF1 + n, 0);
            if (shift) return entry(ShiftF1 + n, 0);
        }
        return entry(ctrl ? ctrlMoveScan(key.scan) : key.scan, 0);
    }

    const bool letter = scancode >= UsageA && scancode <= UsageZ;
    if (alt) {
        if (letter) return entry(key.scan, 0);
        if (scancode >= Usage1 && scancode <= Usage0)
            return entry(AltDigit1 + scancode - Usage1, 0);
        if (scancode == UsageMinus) return entry(130, 0);
        if (scancode == UsageEquals) return entry(131, 0);
        return 0;
    }
    if (ctrl) {
        if (letter) return entry(key.scan, key.plain - 'a' + 1);
        if (scancode == UsageEnter) return entry(key.scan, 10);
        if (scancode == UsageBackspace) return entry(key.scan, 127);
        return 0;
    }
    if (scancode == UsageTab && shift) return entry(15, 0); // Shift+Tab
    bool upper = shift;
    if (letter && (modifiers & KeyModCapsLock)) upper = !upper;
    return entry(key.scan, upper ? key.shifted : key.plain);
}

int pushKeyEntry(std::uint16_t value) {
    return pushWithModifiers(value, 0);
}

void keyPressed(int scancode, unsigned modifiers, int layoutLetter) {
    const std::uint16_t value = translateKey(scancode, modifiers, layoutLetter);
    if (value != 0) pushWithModifiers(value, modifiers);
}

bool keyTypesCharacter(int scancode, unsigned modifiers) {
    if (scancode < 0 || scancode >= KeyTableSize) return false;
    const KeyTableEntry& key = keyTable[scancode];
    if (key.scan == 0 || key.plain == 0) return false; // no key, or an extended one
    if (modifiers & (KeyModCtrl | KeyModAlt)) return false;
    if (scancode >= UsageKeypad1 && scancode <= UsageKeypadPeriod && !(modifiers & KeyModNumLock))
        return false; // the keypad's moves
    // Enter, Esc, Backspace and Tab give their control codes on every layout.
    return key.plain >= ' ';
}

void keyTyped(int scancode, int character) {
    if (character < ' ' || character > '~') return;
    const int scan = scancode > 0 && scancode < KeyTableSize ? keyTable[scancode].scan : 0;
    pushKeyEntry(entry(scan, character));
}

int keysBuffered() {
    return (tail - head + BufferSlots) % BufferSlots;
}

void clearKeyBuffer() {
    head = tail = 0;
    lastModifiers = 0;
}

int keyWaiting() {
    pumpEvents();
    return head != tail;
}

int readKey() {
    while (head == tail) {
        pumpEvents();
        if (head == tail) waitForInput(-1);
    }
    const std::uint16_t value = buffer[head];
    lastModifiers = bufferModifiers[head];
    head = (head + 1) % BufferSlots;
    // An extended key reaches the program as a 0 followed by its scan code.
    const int character = value & 0xFF;
    if (character == 0) return -(value >> 8);
    return character;
}

unsigned lastKeyModifiers() {
    return lastModifiers;
}

int shiftHeld() {
    pumpEvents();
    return rawShiftHeld() ? 1 : 0;
}
