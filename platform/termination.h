// The signals that ask a program to end (SIGTERM from a session manager or
// `timeout`, SIGHUP when the terminal goes, SIGINT from Ctrl+C). They are
// caught, noted and acted on at the next point where the program reads its
// input or waits, never inside the signal handler: there the program's own
// ending runs, which keeps what must be kept and then exits.
#pragma once

// From now on the three signals call for `onTermination`, which must not
// return. Harmless to call again (the last function counts).
void catchTerminationSignals(void (*onTermination)());

// Whether one of the signals came.
bool terminationRequested();

// Asks for the program's ending as one of the signals would: for a loss the
// program cannot go on from, such as its display going away.
void requestTermination();

// When a signal came, runs the program's ending (once: a second call while
// it runs does nothing). The waits and the reads of input call this.
void serviceTermination();

// A descriptor that becomes readable when a signal comes, so a wait that
// blocks on descriptors wakes at once; -1 before catchTerminationSignals.
int terminationWakeFd();

// For tests: forgets a signal that came, as if none had.
void forgetTermination();
