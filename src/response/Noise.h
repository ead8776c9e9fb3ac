// The random numbers of the noisy inputs, and the detector's threshold on
// noise alone.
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
// Noise alone, hard-limited, gives independent fair bits whatever its
// level, so R (Detector.h) of a table is then close to a Rayleigh variable
// of sigma = 1/sqrt(512): R exceeds theta with probability exp(-512
// theta^2 / 2), and the threshold for a false-alarm probability P per
// decision is theta = sqrt(-2 ln P / 512).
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

// sqrt(-2 ln pfa / 512), pfa in (0, 1).
double RayleighThreshold(double pfa);

// A probability estimated from hits out of trials: the estimate and its
// 95% Wilson score interval.
struct Estimate {
  double p;
  double low;
  double high;
};
Estimate EstimateOf(long hits, long trials);

// The threshold on noise alone, simulated: trials inputs of fair random
// bits (more when that makes fewer than ThresholdResponses responses), each
// compared with every table of tables[0..count-1] (borrowed; at most 64
// tables spread over the set take part). theta is the least R
// that at most a fraction pfa of those responses exceed; low and high the
// same for the ends of the 95% interval of a fraction (normal
// approximation), which bracket theta as the simulation's uncertainty;
// rayleigh the formula's theta and exceed the simulated probability of
// exceeding it.
inline constexpr long ThresholdResponses = 1L << 20;
struct NoiseThreshold {
  double theta;
  double low;
  double high;
  double rayleigh;
  Estimate exceed;
  long responses;
};
NoiseThreshold SimulateThreshold(const PackedTable* tables, long count, double pfa, long trials, NoiseSource& n);
