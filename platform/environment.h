// What a program learns from its surroundings: where it was installed and
// the numbers set in environment variables.
#pragma once

#include <string>

// The directory of the running program, ending in '/', or "" when the system
// does not tell.
std::string programDirectory();

// The installed data beside the program: "<program dir>/../share/orvandel/",
// ending in '/', or "" when the program's place is unknown. Installed trees
// stay movable because every program finds its data this way.
std::string installedDataDirectory();

// A decimal number from the environment variable: true and the value when it
// is set to a whole number (a sign allowed, nothing after it), false when
// unset, empty or anything else.
bool environmentNumber(const char* name, long& value);
