#include <cstring>

#include "editor/desktop_start.h"
#include "editor/startup.h"

int main(int argc, char** argv) {
    // The desktop entry starts "orvandel --desktop [DIR]"; a start from a
    // terminal works in the current directory, as it always has.
    if (argc >= 2 && std::strcmp(argv[1], "--desktop") == 0 &&
        enterDesktopDirectory(argc >= 3 ? argv[2] : nullptr) != 0)
        return 0;
    return runEditor();
}
