// The random numbers of the noisy inputs, and the intervals of the
// probabilities estimated from them.
//
// The generator is xoshiro256** (Blackman and Vigna, 2018: a 256-bit state,
// period 2^256 - 1), its state filled from the seed by four steps of
// splitmix64. Uniform numbers take the top 53 bits of a word; Gaussian
// numbers are made in pairs by the Box-Muller transform, z0 = r cos(2 pi v),
// z1 = r sin(2 pi v), r = sqrt(-2 ln u), u in (0, 1] and v in [0, 1) from
// two words. The words are the same on every host; the Gaussian numbers go
// through the C library's log, sqrt, cos and sin, so a run repeats exactly
// on the same host (and to the last bit wherever those functions agree).
//
#pragma once

#include <cstdint>

#include "response/Detector.h"

struct NoiseSource {
  std::uint64_t s[4];
  double spare;    // the second number of a Box-Muller pair
  bool hasSpare;
};

// The generator of seed.
void SeedNoise(NoiseSource& n, std::uint64_t seed);
// The next 64-bit word.
std::uint64_t NextWord(NoiseSource& n);
// Uniform in [0, 1), a multiple of 2^-53.
double NextUniform(NoiseSource& n);
// Standard Gaussian.
double NextGaussian(NoiseSource& n);

// A probability estimated from hits out of trials: the estimate and its
// 95% Wilson score interval.
struct Estimate {
  double p;
  double low;
  double high;
};
Estimate EstimateOf(long hits, long trials);
