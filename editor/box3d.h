// The raised light-grey box of the menus.
#pragma once

// A black outline around a light-grey inside, lit white on the top and left
// and shaded dark grey on the right and bottom; edges inclusive. Uses solid
// fill and copy mode; the pointer is not hidden here (callers do that).
void draw3DBox(int left, int top, int right, int bottom);
