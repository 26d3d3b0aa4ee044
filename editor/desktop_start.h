// A start from the desktop menu: the editor works in its current directory,
// which a menu start does not choose, so it goes to a levels directory
// first, set up with the demo files the first time.
#pragma once

#include <string>

// The directory a menu start works in: `chosen` when given (not null or
// empty), else $XDG_DATA_HOME/orvandel/levels, which is
// ~/.local/share/orvandel/levels when XDG_DATA_HOME is unset.
std::string desktopLevelDirectory(const char* chosen);

// Makes that directory the current one. When it is missing or empty it is
// first set up by the make-demo beside this program, which makes it with its
// parents and puts a sample level, the library level, a configuration and
// the tile file in it. Returns 0, or 1 after printing one line to standard
// error when the directory cannot be entered.
int enterDesktopDirectory(const char* chosen);
