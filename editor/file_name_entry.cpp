/*
 * Reads keys into a local buffer and redraws the field after each one. The buffer is copied into
 * the current screen's name slot only when the name is accepted, so Esc leaves the slot untouched.
 */
#include "editor/file_name_entry.h"

#include <cstring>

#include "editor/map_view.h"
#include "editor/sounds.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "platform/keyboard.h"

namespace {

constexpr int MaxNameLength = LevelNameBytes - 1; // 12: eight, a dot, three
constexpr int AutoPrefixLength = 7;               // "KORMATH"
constexpr int AutoBaseLength = 8;                 // the prefix and the level's character

bool isNameCharacter(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
           key == '.';
}

} // namespace

int enterFileName() {
    bool autoName = settings.AutoFilename != 0;
    clickSound();

    char name[LevelNameBytes] = {};
    int length = 0;
    if (autoName) {
        std::memcpy(name, "KORMATH", AutoPrefixLength);
        length = AutoPrefixLength;
    }
    drawFileNameField(name);

    // Reaching 12 characters ends the loop as Enter does, so the name always fits the slot with
    // its terminating zero.
    while (length < MaxNameLength) {
        int key = readKey();
        if (key == 13) break;
        if (key == 27) {
            drawFileNameField(levelName[currentScreen]);
            return 1;
        }
        if (key == 8) {
            if (length > 0) name[--length] = '\0';
            // Once the user edits the name by hand it is theirs: no more
            // automatic extension in this entry.
            autoName = false;
        } else if (isNameCharacter(key)) {
            name[length++] = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A')
                                                        : static_cast<char>(key);
        }
        // Only a length of exactly 8 triggers this. For example, KORMATH plus '1' makes 8
        // characters, ".KZ" brings it to 11, and one more character fills the name. After a
        // Backspace autoName stays off.
        if (length == AutoBaseLength && autoName) {
            std::memcpy(name + length, ".KZ", 3);
            length += 3;
        }
        drawFileNameField(name);
    }

    std::memcpy(levelName[currentScreen], name, LevelNameBytes);
    return 0;
}
