/*
 * Plays the error and click tones through playTone; both are skipped when Silent is set.
 */
#include "editor/sounds.h"

#include "level/settings.h"
#include "platform/sound.h"

void errorBeep() {
    if (settings.Silent) return;
    playTone(200, 30);
    playTone(100, 30);
    playTone(50, 60);
}

void clickSound() {
    if (settings.Silent) return;
    playTone(50, 20);
}
