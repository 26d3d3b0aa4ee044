// The File menu's commands that change or save the level of the current
// screen, each one step of the undo history, keeping the unsaved mark and the
// recovery copies in step. Ctrl+S runs saveCommand too.
#pragma once

// File -> New: the grid cleared to code 0, its name kept; the new empty
// level is the clean state. Unsaved changes of the level it replaces go to a
// recovery copy first.
void newCommand();

// File -> Open: a name typed, then the level loaded (or the grid emptied when
// there is no such file). Returns false when the name entry was cancelled,
// with nothing changed.
bool openCommand();

// File -> Save (and Ctrl+S): saveLevel of the current screen's name. A
// successful save makes the present state the clean one and deletes this
// run's recovery copies of the level; a failed one changes neither.
void saveCommand();

// File -> Save As: a name typed, then saved as Save does.
void saveAsCommand();
