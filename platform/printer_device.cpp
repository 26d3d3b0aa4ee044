// The printer of the windowed editor: a device or file opened for
// appending, or a command that takes the bytes on its standard input.
#include "platform/printer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"

namespace {

constexpr const char* DefaultPrinter = "/dev/lp0";

std::FILE* output = nullptr;
bool isCommand = false;
// SIGPIPE is ignored while a command is open, so that a command that ends
// early makes the sends fail instead of ending the editor.
struct sigaction savedPipeAction;

} // namespace

int printerOpen() {
    printerClose();
    const char* setting = std::getenv("ORVANDEL_PRINTER");
    if (setting != nullptr && setting[0] == '|') {
        // The user's own command, on purpose: run through the shell as given.
        const char* command = setting + 1;
        if (command[std::strspn(command, " \t")] == '\0') return 1;
        std::fflush(nullptr);
        output = popen(command, "w");
        if (output == nullptr) return 1;
        // Only now, so the command itself starts with the usual SIGPIPE.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &savedPipeAction);
        isCommand = true;
        return 0;
    }
    const bool configured = setting != nullptr && setting[0] != '\0';
    const std::string path = resolveDosPath(configured ? setting : DefaultPrinter);
    // A named file is made when missing; the default device never is, or a
    // missing /dev/lp0 would turn into a plain file.
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC;
    if (configured) flags |= O_CREAT;
    // A FIFO is opened without waiting: with no program reading it, the open
    // fails at once and the printer is not ready, instead of the editor
    // freezing. (Only for a FIFO: the printer device's own ready test is
    // skipped when it is opened that way.)
    struct stat st;
    const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (fifo) flags |= O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return 1;
    // Once a reader is there, the bytes wait for it like those of a printer.
    if (fifo && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return 1;
    }
    output = fdopen(fd, "a");
    if (output == nullptr) {
        ::close(fd);
        return 1;
    }
    isCommand = false;
    return 0;
}

int printerSend(const void* bytes, std::size_t count) {
    if (output == nullptr) return 1;
    return std::fwrite(bytes, 1, count, output) == count ? 0 : 1;
}

int printerClose() {
    if (output == nullptr) return 0;
    int result = 0;
    if (isCommand) {
        // The shell says 127 when the command cannot be found and 126 when it
        // cannot be run; like any status but 0, the print did not happen.
        const int status = pclose(output);
        result = status != 0 ? 1 : 0;
        sigaction(SIGPIPE, &savedPipeAction, nullptr);
    } else {
        std::fclose(output);
    }
    output = nullptr;
    return result;
}
