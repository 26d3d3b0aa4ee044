/*
 * Builds the global settings from a configuration stream: resetSettings sets the defaults, then
 * readSettingsFrom takes pieces of up to 131 characters, skips those starting with '#', and tests
 * each piece against every keyRules entry. On/off keys set one fixed value, while text keys pass
 * the rest of the piece to copyConfigValue, which writes into the field the rule points at.
 */
#include "level/settings.h"

#include <cstring>

#include "platform/dos_files.h"

Settings settings;

namespace {

// Longest line piece taken per read, and the buffer around it.
constexpr int LinePieceLimit = 132;
// fgets stores at most LinePieceLimit - 1 = 131 characters plus a terminator, so 133 bytes leaves
// one byte to spare.
constexpr int LineBufferBytes = 133;

enum class Action { Swap, NoAutoName, Link, NoMousePos, ShowId, Silent, Grid, Text };

struct KeyRule {
    const char* key;
    Action action;
    char* field;
    // Nonzero only for the two path keys: the copy then keeps one byte free for a trailing
    // backslash.
    std::int16_t addBackslash;
};

// Tested in this order, each independently; no key text is a prefix of another.
const KeyRule keyRules[] = {
    {"SwapMouseButtons=Yes", Action::Swap, nullptr, 0},
    {"AutoFilename=No", Action::NoAutoName, nullptr, 0},
    {"LinkCursors=Yes", Action::Link, nullptr, 0},
    {"DisplayMousePos=No", Action::NoMousePos, nullptr, 0},
    {"DisplayOBID=Yes", Action::ShowId, nullptr, 0},
    {"Silent=Yes", Action::Silent, nullptr, 0},
    {"EditGrid=Yes", Action::Grid, nullptr, 0},
    {"VornPath=", Action::Text, settings.VornPath, 1},
    {"LevelPath=", Action::Text, settings.LevelPath, 1},
    {"PrinterStart=", Action::Text, settings.PrinterStart, 0},
    {"PrinterEnd=", Action::Text, settings.PrinterEnd, 0},
};

void applyRule(const KeyRule& rule, const char* line) {
    switch (rule.action) {
    case Action::Swap:
        settings.PrimaryButton = 2;
        settings.SecondaryButton = 1;
        break;
    case Action::NoAutoName: settings.AutoFilename = 0; break;
    case Action::Link: settings.LinkCursors = 1; break;
    case Action::NoMousePos: settings.DisplayMousePos = 0; break;
    case Action::ShowId: settings.DisplayOBID = 1; break;
    case Action::Silent: settings.Silent = 1; break;
    case Action::Grid: settings.EditGrid = 1; break;
    case Action::Text:
        // The value starts right after the '=' that ends the key and may still hold the piece's
        // line feed, which the copy drops.
        copyConfigValue(rule.field, line + std::strlen(rule.key), rule.addBackslash);
        break;
    }
}

} // namespace

void resetSettings() {
    std::memset(&settings, 0, sizeof settings);
    settings.PrimaryButton = 1;
    settings.SecondaryButton = 2;
    settings.AutoFilename = 1;
    settings.LinkCursors = 0;
    settings.DisplayMousePos = 1;
    settings.DisplayOBID = 0;
    settings.Silent = 0;
    settings.EditGrid = 0;
}

void copyConfigValue(char* dest, const char* source, std::int16_t addBackslash) {
    // 78 or 79 characters, so with the added backslash and the terminator a value never fills more
    // than the 80-byte field.
    const int limit = addBackslash ? SettingTextBytes - 2 : SettingTextBytes - 1;
    int length = 0;
    for (const char* c = source; *c; ++c) {
        if (*c == '\r' || *c == '\n') continue;
        // Tested only when a character is about to be stored, so CR and LF never count toward the
        // limit.
        if (length == limit) break;
        dest[length++] = *c;
    }
    // An empty value stays empty instead of becoming a lone backslash.
    if (addBackslash && length > 0 && dest[length - 1] != '\\') dest[length++] = '\\';
    dest[length] = '\0';
}

void readSettingsFrom(std::FILE* file) {
    char line[LineBufferBytes];
    for (;;) {
        // Each piece starts from a zeroed buffer, so no bytes of a longer earlier piece remain
        // past the new terminator.
        std::memset(line, 0, sizeof line);
        // A line longer than the piece limit is taken in pieces, each handled
        // as a line of its own; a read that returns nothing ends the file.
        if (!std::fgets(line, LinePieceLimit, file)) break;
        if (line[0] == '#') continue;
        for (const KeyRule& rule : keyRules)
            if (std::strncmp(line, rule.key, std::strlen(rule.key)) == 0) applyRule(rule, line);
    }
}

int loadSettings() {
    // Resetting first means a second load never keeps values from an earlier one.
    resetSettings();
    std::FILE* file = dosOpenRegular("orvandel.cfg");
    if (!file) return 1;
    readSettingsFrom(file);
    std::fclose(file);
    return 0;
}
