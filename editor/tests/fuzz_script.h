// The editor fuzzer's scripts: bytes read as what a user does, one step at a
// time: a key, the pointer moved (with buttons held or not), Shift pressed or
// let go, the window's close button. The first byte picks the settings and
// the printer. The seed maker writes scripts with the same encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_script {

// Every key that means something somewhere: the menu letters and every
// entry's hotkey, digits for the share dialog, name characters, the keys of
// name entry and of the main loop (Tab, Shift+Tab, arrows, Home, End, PgUp,
// PgDn, '?', Esc, Enter, Backspace, Alt+X), and a few that mean nothing.
constexpr int Keys[] = {'f', 'e', 'v', 's', 'n', 'o', 'a', 'p', 'x', 'y', 'r', 'g', 'z',
                        'm', 'c', 't', 'h', 'b', 'k', 'l', 'i', 'd', 'u', 'w', '0', '1',
                        '2', '5', '9', '.', 13,  27,  8,   9,   '?', -15, -72, -80, -75,
                        -77, -71, -79, -73, -81, 'F', 'E', 'V', 'S', 'N', 'O', 'A', 'Y',
                        'M', 'C', 'T', 'H', ' ', '/', -59, -82, -45, 'q', 'j', '3'};
constexpr int KeyCount = sizeof Keys / sizeof Keys[0];

enum class StepKind : std::uint8_t { Key, Mouse, Shift, Close };

struct Step {
    StepKind kind;
    int key;        // Key
    int x, y;       // Mouse: pixels
    int buttons;    // Mouse: 0..3
    bool shiftDown; // Shift
};

// Settings for the run, from the first byte of the script.
struct Start {
    bool printerReady, autoFilename, linkCursors, swapButtons, editGrid, showCode, silent;
};

inline Start startOf(std::uint8_t b) {
    return {(b & 1) == 0,  (b & 2) == 0,  (b & 4) != 0, (b & 8) != 0,
            (b & 16) != 0, (b & 32) != 0, (b & 64) != 0};
}

// The step at data[at]; moves at past it. False when the bytes are used up.
inline bool nextStep(const std::uint8_t* data, std::size_t size, std::size_t& at, Step& step) {
    if (at >= size) return false;
    const std::uint8_t head = data[at];
    auto byte = [&](std::size_t k) { return at + k < size ? data[at + k] : 0; };
    switch (head % 8) {
    case 5:
        step = {StepKind::Mouse, 0, byte(1) * 5 / 2, byte(2) * 15 / 8, byte(3) & 3, false};
        at += 4;
        return true;
    case 6:
        step = {StepKind::Shift, 0, 0, 0, 0, (head & 8) != 0};
        at += 1;
        return true;
    case 7:
        step = {StepKind::Close, 0, 0, 0, 0, false};
        at += 1;
        return true;
    default:
        step = {StepKind::Key, Keys[byte(1) % KeyCount], 0, 0, 0, false};
        at += 2;
        return true;
    }
}

// Bytes for steps, for the seed maker; the inverse of nextStep.
inline void appendKey(std::vector<std::uint8_t>& out, int key) {
    for (int i = 0; i < KeyCount; ++i)
        if (Keys[i] == key) {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(i));
            return;
        }
}
inline void appendMouse(std::vector<std::uint8_t>& out, int x, int y, int buttons) {
    out.push_back(5);
    out.push_back(static_cast<std::uint8_t>((x * 2 + 4) / 5));
    out.push_back(static_cast<std::uint8_t>((y * 8 + 14) / 15));
    out.push_back(static_cast<std::uint8_t>(buttons));
}
inline void appendShift(std::vector<std::uint8_t>& out, bool down) {
    out.push_back(down ? 6 + 8 : 6);
}
inline void appendClose(std::vector<std::uint8_t>& out) {
    out.push_back(7);
}

} // namespace fuzz_script
