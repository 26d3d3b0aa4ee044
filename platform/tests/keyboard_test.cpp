#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"

namespace {

// USB HID usage ids of the keys the cases press.
enum : int {
    A = 4,
    C = 6,
    Q = 20,
    X = 27,
    Key1 = 30,
    Enter = 40,
    Esc = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    Minus = 45,
    CapsLock = 57,
    F1 = 58,
    F10 = 67,
    F11 = 68,
    Insert = 73,
    Home = 74,
    PgUp = 75,
    Delete = 76,
    End = 77,
    PgDn = 78,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    KpEnter = 88,
    Kp8 = 96,
    Kp5 = 93,
    LeftShift = 225,
};
constexpr unsigned S = KeyModShift, Ctl = KeyModCtrl, Alt = KeyModAlt, Caps = KeyModCapsLock,
                   Num = KeyModNumLock;

TEST(Keyboard, KeysReadAsTheirSignedCodes) {
    struct Case {
        int scancode;
        unsigned mods;
        int code;
    };
    const Case cases[] = {
        {A, 0, 'a'},       {A, S, 'A'},      {A, Caps, 'A'},    {A, Caps | S, 'a'},
        {Key1, 0, '1'},    {Key1, S, '!'},   {Key1, Caps, '1'}, {Minus, S, '_'},
        {Space, 0, ' '},   {Enter, 0, 13},   {KpEnter, 0, 13},  {Esc, 0, 27},
        {Backspace, 0, 8}, {Tab, 0, 9},      {Tab, S, -15},     {C, Ctl, 3},
        {Up, 0, -72},      {Down, 0, -80},   {Left, 0, -75},    {Right, 0, -77},
        {Home, 0, -71},    {End, 0, -79},    {PgUp, 0, -73},    {PgDn, 0, -81},
        {Insert, 0, -82},  {Delete, 0, -83}, {F1, 0, -59},      {F10, 0, -68},
        {F1, S, -84},      {F1, Alt, -104},  {Down, S, -80},    {Left, Ctl, -115},
        {X, Alt, -45},     {Q, Alt, -16},    {X, Alt | S, -45}, {Key1, Alt, -120},
        {Kp8, 0, -72},     {Kp8, Num, '8'},  {F11, 0, -133},
    };
    headlessReset();
    for (const Case& c : cases) {
        headlessPressKey(c.scancode, c.mods);
        ASSERT_EQ(keyWaiting(), 1) << "usage " << c.scancode;
        EXPECT_EQ(readKey(), c.code) << "usage " << c.scancode << " modifiers " << c.mods;
        EXPECT_EQ(keyWaiting(), 0);
    }
}

TEST(Keyboard, LettersFollowTheKeyboardLayout) {
    struct Case {
        int scancode;
        unsigned mods;
        int layoutLetter;
        int code;
    };
    // The US Q key carrying an A, the US Y key carrying a Z; digits stay put.
    const Case cases[] = {{Q, 0, 'a', 'a'}, {Q, S, 'a', 'A'},    {Q, Alt, 'a', -30},
                          {Q, Ctl, 'a', 1}, {28, Alt, 'z', -44}, {Key1, 0, '&', '1'}};
    headlessReset();
    for (const Case& c : cases) {
        headlessPressKey(c.scancode, c.mods, c.layoutLetter);
        EXPECT_EQ(readKey(), c.code) << "letter " << char(c.layoutLetter);
    }
}

TEST(Keyboard, KeysThatTypeGiveWhatTheLayoutTypes) {
    // Which keys type a character (the backend then says which) and which
    // give a code of their own whatever the layout.
    struct Kind {
        int scancode;
        unsigned mods;
        bool types;
    };
    const Kind kinds[] = {
        {A, 0, true},       {A, S, true},      {Key1, S, true},     {Minus, 0, true},
        {Space, 0, true},   {Kp8, Num, true},  {A, Ctl, false},     {X, Alt, false},
        {Key1, Alt, false}, {Enter, 0, false}, {Esc, 0, false},     {Backspace, 0, false},
        {Tab, 0, false},    {Tab, S, false},   {Up, 0, false},      {Home, 0, false},
        {F1, 0, false},     {Kp8, 0, false},   {KpEnter, 0, false}, {LeftShift, 0, false},
    };
    for (const Kind& k : kinds)
        EXPECT_EQ(keyTypesCharacter(k.scancode, k.mods), k.types) << "usage " << k.scancode;

    // What layouts type on those keys: '?' on the German key right of 0,
    // the French digit row's '&' and (with Shift) '1', ';' and '.' there.
    struct Typed {
        int scancode;
        int character;
        int code; // what readKey gives, 0 for nothing
    };
    const Typed typed[] = {{Minus, '?', '?'}, {Key1, '&', '&'}, {Key1, '1', '1'},
                           {54, '.', '.'},    {Q, 'a', 'a'},    {0, 'Z', 'Z'},
                           {A, 0xE9, 0},      {A, 7, 0},        {A, 127, 0}};
    headlessReset();
    for (const Typed& t : typed) {
        keyTyped(t.scancode, t.character);
        if (t.code == 0) {
            EXPECT_EQ(keyWaiting(), 0) << t.character;
            continue;
        }
        ASSERT_EQ(keyWaiting(), 1) << t.character;
        EXPECT_EQ(readKey(), t.code);
    }
}

TEST(Keyboard, KeysThatGiveNoCodeLeaveTheBufferEmpty) {
    headlessReset();
    for (int usage : {int(LeftShift), int(CapsLock), int(Kp5), 0, 3, 70, 500, -1})
        headlessPressKey(usage, 0);
    headlessPressKey(Key1, Ctl);
    EXPECT_EQ(keyWaiting(), 0);
}

TEST(KeyTable, LettersAndDigitsFollowThePcLayout) {
    // The letters' scan codes, row by row of the PC keyboard.
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firstScan[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) {
            const KeyTableEntry& e = keyTable[UsageA + rows[r][i] - 'a'];
            EXPECT_EQ(e.scan, firstScan[r] + i) << rows[r][i];
            EXPECT_EQ(e.plain, rows[r][i]);
            EXPECT_EQ(e.shifted, rows[r][i] - 'a' + 'A');
        }
    for (int d = 0; d < 10; ++d) {
        const KeyTableEntry& e = keyTable[Usage1 + d];
        EXPECT_EQ(e.scan, 2 + d);
        EXPECT_EQ(e.plain, "1234567890"[d]);
    }
}

TEST(Keyboard, BufferKeepsOrderAndHoldsFifteenKeys) {
    headlessReset();
    for (int i = 0; i < 20; ++i) headlessPushKey(i % 2 ? 'a' + i : -(59 + i));
    int read = 0;
    while (keyWaiting()) {
        EXPECT_EQ(readKey(), read % 2 ? 'a' + read : -(59 + read));
        ++read;
    }
    EXPECT_EQ(read, 15);
}

// Ctrl+Z and Ctrl+Shift+Z give one code; the modifiers kept with each
// buffered key tell them apart, key by key, however many are waiting.
TEST(Keyboard, EachKeyKeepsTheModifiersItCameWith) {
    headlessReset();
    EXPECT_EQ(lastKeyModifiers(), 0u);
    headlessPressKey(29, Ctl, 'z');     // Ctrl+Z
    headlessPressKey(29, Ctl | S, 'z'); // Ctrl+Shift+Z
    headlessPressKey(28, Ctl, 'y');     // the US Y key carrying a Y
    headlessPushKey('q');               // pushed as a code: no modifiers
    const int codes[] = {26, 26, 25, 'q'};
    const unsigned mods[] = {Ctl, Ctl | S, Ctl, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(readKey(), codes[i]) << i;
        EXPECT_EQ(lastKeyModifiers(), mods[i]) << i;
    }
}

TEST(Keyboard, ShiftHeldFollowsTheShiftKeysOnly) {
    headlessReset();
    EXPECT_EQ(shiftHeld(), 0);
    headlessPressKey(CapsLock, Caps); // Caps Lock alone is not Shift
    EXPECT_EQ(shiftHeld(), 0);
    headlessSetShift(true);
    EXPECT_EQ(shiftHeld(), 1);
}

} // namespace
