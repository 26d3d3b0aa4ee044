// Starting and ending the editor: the checks, the four memory blocks, the
// tile picture file, graphics, the first levels, and the closing words.
#pragma once

#include <cstdint>
#include <string>

// Result of entering graphics: -1 before trying, 0 when on, else the error.
extern std::int16_t graphicsStatus;
// 1 once start-up went all the way through; only then is there a goodbye.
extern std::int16_t editorStarted;

// Runs the start-up steps in order. On a failure prints its one line
// ("No mouse.", "Insufficient memory.", "Cannot open ORVANDEL.DAT",
// "Error reading ORVANDEL.DAT", "Graphics error.") and returns 1; returns 0
// when the editor can run. Puts every editor state to its start value first,
// so tests may run it again after shutDownEditor.
int initEditor();

// Loads the first game level found under VornPath and the library level,
// draws the screen and runs the main loop until the user quits; then writes
// the recovery copies of unsaved changes and says where they are.
void loadStartLevels();

// Frees the blocks, leaves graphics if they were entered and, after a
// successful start, says goodbye.
void shutDownEditor();

// The whole program: start-up, the editor, shut-down. Always returns 0.
// SIGTERM, SIGHUP and SIGINT end it at once from wherever it waits, as
// Alt+X does, once the recovery copies of unsaved levels are written; its
// status is 0 then too.
int runEditor();

// The directory that holds the installed data ("<exe dir>/../share/orvandel/",
// ending in '/'), where "orvandel.dat" is looked for when the current
// directory has none. Found from the running program unless set.
std::string dataDirectory();
// Overrides dataDirectory (tests point it at an empty place); "" restores
// the default.
void setDataDirectory(const std::string& dir);
