#include "platform/text_screen.h"

#include <cstdio>
#include <unistd.h>

void clearTextScreen() {
    // Escape codes into a file or a pipe would only be noise in it.
    if (!isatty(STDOUT_FILENO)) return;
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
}

void printTextLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
