/*
 * Runs trials of a tone that fills part of the window: one noise vector per trial meets every
 * table and duration, and each energy goes into that pair's counts.
 */
#include "response/Duration.h"

#include <cmath>

#include "response/Energy.h"

int SamplesOf(double ms, double period) {
  const double samples = std::floor(ms / 1000 / period + 0.5);
  // The clamp compares doubles, so a huge quotient does not reach the int conversion; 10 ms at
  // 0.0001 s gives 100.
  return samples >= HalfSamples ? HalfSamples : samples <= 0 ? 0 : static_cast<int>(samples);
}

void SimulateDuration(const DurationSetup& s, NoiseSource& n, ResponseCounts* out) {
  float noise[HalfSamples] = {};
  for (long c = 0; c < s.count * s.msCount; ++c) ClearCounts(out[c]);
  PackedBits bits;
  for (long trial = 0; trial < s.trials; ++trial) {
    if (s.sigma > 0) DrawNoise(n, noise);
    for (long i = 0; i < s.count; ++i) {
      for (int j = 0; j < s.msCount; ++j) {
        TrialInput in;
        in.tone = &s.waves[i];
        in.amplitude = s.amplitude;
        in.sigma = s.sigma;
        in.level = s.offset * s.amplitude;
        in.span = SamplesOf(DurationAt(s, j), s.period);
        TrialBits(in, noise, n, bits);
        CountEnergy(out[i * s.msCount + j], EnergyFast(s.tables[i], bits));
      }
    }
  }
}
