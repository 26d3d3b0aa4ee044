// The random generator: a fixed linear congruential generator, so that one
// seed and the same actions give the same maze or scramble on every machine.
#pragma once

#include <cstdint>

// Sets the generator's 32-bit state.
void seedRandom(std::uint32_t seed);

// The next value, 0..32767: state = state * 1103515245 + 12345 (mod 2^32),
// yielding (state / 65536) mod 32768.
int nextRandom();

// The next value modulo n (n > 0).
int randomMod(int n);

// The next value scaled into 0..n-1: value * n / 32768 in 32-bit arithmetic.
int randomScaled(int n);

// The seed a program starts its generator with: ORVANDEL_SEED when it holds a
// whole number (taken modulo 2^32), so a maze or a scramble can be repeated;
// otherwise the low 16 bits of the clock's seconds.
std::uint32_t startupSeed(std::uint32_t secondsNow);
