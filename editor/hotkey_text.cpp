/*
 * Both functions walk the text the same way, skipping each '~', so the drawn width of a text is
 * hotkeyTextLength times HotkeyCharAdvance.
 */
#include "editor/hotkey_text.h"

#include "platform/graphics.h"

std::int16_t hotkeyTextLength(const char* text) {
    std::int16_t count = 0;
    for (; *text; ++text)
        if (*text != '~') ++count;
    return count;
}

void drawHotkeyText(int x, int y, const char* text) {
    bool marked = false;
    char one[2] = {0, 0};
    for (; *text; ++text) {
        if (*text == '~') {
            marked = !marked;
            continue;
        }
        // Drawn one character at a time so each can take its own colour and the fixed advance.
        one[0] = *text;
        setcolor(0);
        if (marked) {
            // The shadow first, so the white letter stands on top of it.
            outtextxy(x + 1, y + 1, one);
            setcolor(15);
        }
        outtextxy(x, y, one);
        x += HotkeyCharAdvance;
    }
}
