/*
 * Clears the tallies it is given, then in each trial counts the detector's energy for each table's
 * own tone alone and again with the second tone added at each twist, so the results hold this
 * run's trials and nothing from before.
 */
#include "response/TwoTone.h"

#include <cmath>

#include "response/Energy.h"

void SimulateTwoTone(const TwoToneSetup& s, NoiseSource& n, ResponseCounts* single, ResponseCounts* both,
                     ResponseCounts* secondsTable) {
  // Stays all zero when sigma is 0, as no noise is drawn then.
  float noise[HalfSamples] = {};
  const long cells = s.count * s.twistCount;
  for (long i = 0; i < s.count; ++i) ClearCounts(single[i]);
  for (long c = 0; c < cells; ++c) {
    ClearCounts(both[c]);
    if (s.secondTable >= 0) ClearCounts(secondsTable[c]);
  }
  PackedBits bits;
  for (long trial = 0; trial < s.trials; ++trial) {
    if (s.sigma > 0) DrawNoise(n, noise);
    for (long i = 0; i < s.count; ++i) {
      TrialInput in;
      in.tone = &s.waves[i];
      in.amplitude = s.amplitude;
      in.sigma = s.sigma;
      in.level = s.offset * s.amplitude;
      TrialBits(in, noise, n, bits);
      CountEnergy(single[i], EnergyFast(s.tables[i], bits));
      in.second = s.second;
      for (int j = 0; j < s.twistCount; ++j) {
        // Decibels of amplitude: a twist of 20 gives 10 times the amplitude.
        in.secondAmplitude = s.amplitude * std::pow(10.0, TwistAt(s, j) / 20);
        TrialBits(in, noise, n, bits);
        CountEnergy(both[i * s.twistCount + j], EnergyFast(s.tables[i], bits));
        if (s.secondTable >= 0) CountEnergy(secondsTable[i * s.twistCount + j], EnergyFast(s.tables[s.secondTable], bits));
      }
    }
  }
}
