// The text screen: the terminal the editor was started from.
#pragma once

// Clears the terminal, only when standard output is one.
void clearTextScreen();

// Writes one line (the text and a line end) to standard output at once.
void printTextLine(const char* text);
