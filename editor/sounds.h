// The editor's two sounds. Both play to their end before returning (the
// editor waits for them) and are silent when the Silent setting is on.
#pragma once

// Three falling tones: 200 Hz for 30 ms, 100 Hz for 30 ms, 50 Hz for 60 ms.
void errorBeep();

// One short 50 Hz tone of 20 ms, the acknowledgement of a pick or a name entry.
void clickSound();
