// Recovery copies: while a level has unsaved changes, the editor keeps a copy
// of its grid, as a raw level file, in the user's state directory, so that a
// crash, a kill or a quit without saving loses at most the last interval.
//
// A copy is named after the level's file name and the time of its first copy
// in this run ("KORMATH1.KZ1.20260314-101500", "UNNAMED..." for an empty
// name); one run keeps one copy per level and rewrites it, and never
// overwrites a file it did not write. Copies are written through
// ReplacementFile, so a crash mid-write never leaves a torn one. A directory
// that cannot be written never stops editing: standard error says so once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "$stateHome/orvandel/recovery/", or "$home/.local/state/orvandel/recovery/"
// when stateHome is unset, empty or not an absolute path (as the XDG rules
// say); "" when neither gives a place.
std::string recoveryDirectoryFor(const char* stateHome, const char* home);

// The directory copies go to, ending in '/': from XDG_STATE_HOME and HOME
// unless set. It is a host path: never looked up as a DOS name.
std::string recoveryDirectory();
// Overrides recoveryDirectory (tests keep their copies in a scratch
// directory); "" restores the default.
void setRecoveryDirectory(const std::string& dir);

// The seconds between timed copies for a value of ORVANDEL_AUTOSAVE_SECONDS:
// 30 when unset or not a whole number, 0 (no timed copies) for 0, else at
// least 1.
long recoveryIntervalSeconds(const char* text);

// Forgets everything about copies of an earlier run in this process and
// sets the default interval; touches no file.
void resetRecovery();

// The start of a run: takes the interval from ORVANDEL_AUTOSAVE_SECONDS and
// deletes the copies in the recovery directory whose file time is more than
// 30 days old.
void startRecovery();

// Called once per pass of the main loop, after the pass's edits: notices
// unsaved changes that no copy holds yet and, one interval after it first
// noticed them, writes the copies. Reads the clock (monotonicMs), so a
// headless test moves time with delayMs.
void recoveryTick();

// When the timed copy is due, in monotonicMs milliseconds, or nothing when
// no copy waits for its time. Up to date after each recoveryTick, so a wait
// for events between passes may end at it.
std::optional<std::uint64_t> recoveryDeadlineMs();

// Writes now the copy of every level with unsaved changes that its copy does
// not hold yet. Draws nothing and reads no input, so it is safe between
// passes and from inside a menu, a message wait or an open edit (it writes
// the grid as it is). Returns 0, or 1 when a copy could not be written.
int writeRecoveryCopies();

// Before File -> New or Open replaces the level on `screen`, still called
// `name`: writes its copy when it has unsaved changes. That copy is then
// left alone; later changes under the same name go to a new copy.
void keepCopyOfReplacedLevel(int screen, const char* name);

// After a successful save of the level on `screen`: deletes this run's
// copies of it under its old and its new name.
void dropCopiesAfterSave(int screen, const char* oldName, const char* newName);

// The end of a run, whatever ended it: writes the copies still needed, then
// says on standard error where each copy of this run is, one line each. Says
// it only once per run, however often it is called.
void finishRecovery();

// The paths of the copies this run has written and kept.
std::vector<std::string> recoveryCopiesKept();
