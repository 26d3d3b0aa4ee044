/*
 * Draws the raised box in four passes: a black outline, a grey fill one pixel inside it, then
 * white top and left lines and dark-grey right and bottom lines over that fill.
 */
#include "editor/box3d.h"

#include "platform/graphics.h"

void draw3DBox(int left, int top, int right, int bottom) {
    setcolor(0);
    rectangle(left, top, right, bottom);
    setfillstyle(1, 7);
    bar(left + 1, top + 1, right - 1, bottom - 1);
    setcolor(15);
    line(left + 1, top + 1, right - 2, top + 1);
    line(left + 1, top + 1, left + 1, bottom - 1);
    setcolor(8);
    line(right - 1, top + 1, right - 1, bottom - 1);
    line(left + 2, bottom - 1, right - 1, bottom - 1);
}
