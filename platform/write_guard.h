// What keeps a pending file write from leaving debris when the program is
// ended by a signal. Used by the replacement writer only.
#pragma once

// Held from the start of a replacement to its end, possibly by several at
// once. While held, the signals that would end the program (hang-up, Ctrl+C,
// quit, terminate, a broken pipe) first remove every registered temporary
// name, and a file size limit makes writes fail instead of ending the
// program. Signals that the program handles or ignores itself are left as
// they are.
void holdWriteGuard();
void releaseWriteGuard();

// Registers a temporary file's name, relative to an open directory, for
// removal on those signals. Call it with the name already created, between
// blockEndingSignals and unblockEndingSignals, so no signal can come between
// the two. Returns the slot, or -1 when every slot is taken (the name is then
// not removed on a signal, which only costs a stray file).
int registerTemporaryName(int dirFd, const char* name);
void forgetTemporaryName(int slot);

void blockEndingSignals();
void unblockEndingSignals();
