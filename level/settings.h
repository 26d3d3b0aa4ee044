// The user's settings from "orvandel.cfg", read once at start.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int SettingTextBytes = 80;  // each text field, terminator included

struct Settings {
    std::int16_t PrimaryButton;    // button state that stamps / steps forward
    std::int16_t SecondaryButton;  // button state that captures / steps back
    std::int16_t AutoFilename;
    std::int16_t LinkCursors;
    std::int16_t DisplayMousePos;
    std::int16_t DisplayOBID;
    std::int16_t Silent;
    std::int16_t EditGrid;
    char VornPath[SettingTextBytes];   // the game's directory, ends in '\' or empty
    char LevelPath[SettingTextBytes];  // level directory, ends in '\' or empty
    char PrinterStart[SettingTextBytes];
    char PrinterEnd[SettingTextBytes];
};

extern Settings settings;

// Every field to its default; the text fields zeroed over their full length.
void resetSettings();

// Defaults, then whatever "orvandel.cfg" in the current directory sets.
// Returns 0 when the file was read, 1 when it could not be opened (the
// defaults then stand).
int loadSettings();

// Reads the configuration from a stream that is already open; the caller
// closes it. loadSettings is resetSettings, open, this, close.

void readSettingsFrom(std::FILE* file);

// Copies a value from the character after the key up to the terminating zero,
// dropping CR and LF. A value too long for the field is cut: paths keep 78
// characters (room for the backslash), printer strings 79. With addBackslash
// set, a non-empty value that does not end in '\' gets one.
void copyConfigValue(char* dest, const char* source, std::int16_t addBackslash);
