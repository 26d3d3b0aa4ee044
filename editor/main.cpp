#include "editor/startup.h"

int main() {
    return runEditor();
}
