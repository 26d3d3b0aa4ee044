// The one table that turns a key of the host keyboard into the PC's key:
// indexed by USB HID usage id (SDL's scancode numbering), US layout.
#pragma once

#include <cstdint>

struct KeyTableEntry {
    std::uint8_t scan;    // PC scan code; 0 for a key the PC did not have
    std::uint8_t plain;   // character without Shift; 0 for an extended key
    std::uint8_t shifted; // character with Shift
};

// Entries for usage ids 0 .. KeyTableSize - 1; unused ids are all zero.
constexpr int KeyTableSize = 101;
extern const KeyTableEntry keyTable[KeyTableSize];

// Usage ids of keys that the translation treats specially.
enum KeyUsage : int {
    UsageA = 4,
    UsageZ = 29,
    Usage1 = 30,
    Usage0 = 39,
    UsageEnter = 40,
    UsageBackspace = 42,
    UsageTab = 43,
    UsageMinus = 45,
    UsageEquals = 46,
    UsageF1 = 58,
    UsageF10 = 67,
    UsageF11 = 68,
    UsageF12 = 69,
    UsageKeypadFirst = 84, // keypad '/' .. keypad '.'
    UsageKeypad1 = 89,
    UsageKeypadPeriod = 99,
};
