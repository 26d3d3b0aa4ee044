// Speaker tones.
#pragma once

// Sounds a square wave of `frequencyHz` for `durationMs` and returns when it
// has played: the caller waits meanwhile. Without an audio device the wait
// still happens, silently. A frequency <= 0 is a silent wait.
void playTone(int frequencyHz, int durationMs);
