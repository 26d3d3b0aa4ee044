/*
 * A linear congruential generator with one shared 32-bit state, set by seedRandom; randomMod and
 * randomScaled each draw one nextRandom value.
 */
#include "platform/random.h"

#include "platform/environment.h"

namespace {
std::uint32_t randomState = 1;
}

void seedRandom(std::uint32_t seed) {
    randomState = seed;
}

int nextRandom() {
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<int>((randomState / 65536u) % 32768u);
}

int randomMod(int n) {
    return nextRandom() % n;
}

int randomScaled(int n) {
    // 32-bit signed arithmetic, as the level operations expect: n stays small.
    return static_cast<int>(static_cast<std::int32_t>(nextRandom()) * n / 32768);
}

std::uint32_t startupSeed(std::uint32_t secondsNow) {
    long seed = 0;
    if (environmentNumber("ORVANDEL_SEED", seed)) return static_cast<std::uint32_t>(seed);
    // Without the variable only 65536 seeds can occur.
    return secondsNow & 0xFFFF;
}
