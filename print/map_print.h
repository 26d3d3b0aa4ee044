// Printing a level as a character map: one character per cell under a
// heading with the level's name and the date and time.
#pragma once

#include <cstdint>
#include <vector>

#include "level/level_grid.h"
#include "platform/clock.h"

// The exact bytes of a map print, in the order they are sent: the set-up
// string, the heading "\r\nOrvandel 2.0 Map Print  -  NAME  -  MM/DD/YYYY
// HH:MM\r\n\r\n", 90 lines of 128 print characters each ending in CR LF, a
// form feed, the end string. Set-up and end strings stop at their zero.
std::vector<std::uint8_t> mapPrintBytes(const LevelGrid& grid, const char* name,
                                        const LocalDateTime& when, const char* setupString,
                                        const char* endString);

// Prints activeGrid with the given name in its heading, bracketed by the
// PrinterStart and PrinterEnd settings, showing "Printing..." meanwhile.
// A printer that is not ready gets nothing at all: "PRINTER ERROR!", the
// error beep and a wait for a key or click instead. A print command that
// fails is reported the same way once its bytes are sent; other failures
// after the start are not. Talks to the user through uiHooks.
void printMap(const char* name);
