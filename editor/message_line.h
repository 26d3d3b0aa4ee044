// The message line at the right end of the top bar: progress texts
// ("Loading...") and errors ("PRINTER ERROR!") that operations show there.
#pragma once

// Draws the text right-aligned in the message area (its last character cell
// ends at x 635), yellow with a black shadow, over whatever is there: a caller
// that replaces a message clears the line first. Hides the pointer meanwhile.
void showMessage(const char* text);

// Paints the message area (x 430..638, y 1..13) back to the bar's grey.
void clearMessage();
