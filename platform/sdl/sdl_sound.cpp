// Speaker tones through SDL audio: each tone is queued as a square wave of
// exactly its length, and the caller waits while it plays. Without an audio
// device the waits happen all the same.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sound.h"

namespace {

constexpr int SampleRate = 44100;
// Loud enough to hear, well short of full scale.
constexpr Sint16 Amplitude = 6000;

enum class Audio { Untried, Working, Silent };
Audio audio = Audio::Untried;
SDL_AudioDeviceID device = 0;
// Position within the wave's period, kept from tone to tone so one tone
// runs into the next without a click.
double phase = 0.0;

bool openAudio() {
    if (audio == Audio::Untried) {
        audio = Audio::Silent;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = SampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (device != 0) {
                SDL_PauseAudioDevice(device, 0);
                audio = Audio::Working;
            } else {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    return audio == Audio::Working;
}

} // namespace

void playTone(int frequencyHz, int durationMs) {
    if (durationMs <= 0) return;
    // What was drawn before the sound (an error message) shows while it plays.
    displayRefresh();
    if (frequencyHz > 0 && openAudio()) {
        const int count = static_cast<int>(static_cast<long long>(durationMs) * SampleRate / 1000);
        std::vector<Sint16> samples(static_cast<std::size_t>(count));
        const double step = double(frequencyHz) / SampleRate;
        for (Sint16& s : samples) {
            s = phase < 0.5 ? Amplitude : static_cast<Sint16>(-Amplitude);
            phase += step;
            phase -= std::floor(phase);
        }
        SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(count * sizeof(Sint16)));
    }
    delayMs(durationMs);
}
