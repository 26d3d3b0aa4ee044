// The window's title: the file name of the screen shown, marked with a
// leading '*' while that level has unsaved changes.
#pragma once

#include <string>

// "NAME - Orvandel 2.0", or "Orvandel 2.0" for an empty name; a leading '*'
// when modified.
std::string windowTitle(const char* name, bool modified);

// Sets the title for the current screen, only when it differs from the one
// set last. Called on every pass of the main loop.
void updateWindowTitle();

// Forgets the title set last, so the next update sets it (a new window).
void forgetWindowTitle();
