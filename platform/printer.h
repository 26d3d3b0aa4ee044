// The printer. The environment variable ORVANDEL_PRINTER names it: a device
// or file path, opened for appending, or "|command", whose standard input
// receives the bytes (run by /bin/sh -c exactly as given, e.g. "|lpr -o
// raw"). Without the variable the printer is /dev/lp0.
#pragma once

#include <cstddef>

// Makes the printer ready. Returns 0 when it is (the path opened or the
// command started), 1 when not; then nothing is sent. An open printer is
// closed first.
int printerOpen();

// Sends bytes to the open printer. Returns 0, or 1 when they could not be
// sent (or no printer is open).
int printerSend(const void* bytes, std::size_t count);

// Flushes and closes the printer, waiting for a command to finish. Returns
// 1 when a command could not be started or ended with a status other than
// 0 (the print failed), else 0: a device or a file has only the ready test
// of printerOpen. Harmless when none is open (returns 0).
int printerClose();
