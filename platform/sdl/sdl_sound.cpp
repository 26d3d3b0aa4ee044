// Speaker tones through SDL audio.
#include <SDL.h>

#include "platform/clock.h"
#include "platform/sound.h"

void playTone(int, int durationMs) {
    delayMs(durationMs);
}
