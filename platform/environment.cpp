/*
 * Finds the running program's directory and the data directory installed beside it, and reads
 * whole numbers from environment variables.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

std::string programDirectory() {
    char exe[PATH_MAX];
    // Reads the link the system keeps to the running executable. readlink adds no terminator, so
    // length bounds the copy, and a failure gives "".
    ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) return "";
    std::string path(exe, static_cast<std::size_t>(length));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // Keeps the trailing slash, so names can be appended directly.
    return path.substr(0, slash + 1);
}

std::string installedDataDirectory() {
    std::string dir = programDirectory();
    return dir.empty() ? "" : dir + "../share/orvandel/";
}

bool environmentNumber(const char* name, long& value) {
    const char* text = std::getenv(name);
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(text, &end, 10);
    // Rejects trailing text, such as "12x", and values out of range for long. value is left
    // untouched unless the parse succeeds.
    if (errno != 0 || *end != '\0') return false;
    value = number;
    return true;
}
