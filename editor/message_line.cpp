#include "editor/message_line.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

// Character cells are 9 pixels wide and a message's last cell ends at x 635.
constexpr int MessageEndX = 635;
constexpr int CharAdvance = 9;

} // namespace

void showMessage(const char* text) {
    int x = MessageEndX - CharAdvance * static_cast<int>(std::strlen(text));
    mouseHide();
    char glyph[2] = {0, 0};
    for (const char* p = text; *p; ++p) {
        glyph[0] = *p;
        setcolor(0);
        outtextxy(x + 1, 5, glyph);
        setcolor(14);
        outtextxy(x, 4, glyph);
        x += CharAdvance;
    }
    mouseShow();
}

void clearMessage() {
    setfillstyle(1, 7);
    mouseHide();
    bar(430, 1, 638, 13);
    mouseShow();
}
