// The input of a detector in real conditions, one trial at a time: one or
// two tones, white Gaussian noise, a comparator with an offset, and a tone
// that fills only part of the window. Sample k of the input is
//
//   x_k = A1 sin(2 pi f1 t_k + p1) + A2 sin(2 pi f2 t_k + p2) + n_k
//
// (the tones only at the samples they fill; n_k Gaussian of standard
// deviation sigma, or 0) and the comparator gives b_k = 1 when x_k is above
// its level, else 0. The phases p1 and p2 are independent and uniform over
// a turn; a tone of fewer samples than the window starts at a uniform
// sample of those that keep it inside. A signal-to-noise ratio of S dB is
// A^2 / 2 over sigma^2 at the sample times: with sigma = 1, A =
// sqrt(2 x 10^(S/10)).
#pragma once

#include "response/Noise.h"

// sin and cos of 2 pi f t_k at a table's sample times, in float.
struct Wave {
  float sine[HalfSamples];
  float cosine[HalfSamples];
};
// The wave of f Hz (f >= 0) at the times t (borrowed). The phase f t_k is
// reduced to a turn in double arithmetic first.
void MakeWave(const double (&t)[HalfSamples], double f, Wave& wave);

// The amplitude of a tone S dB above noise of sigma = 1.
double AmplitudeOf(double snrDb);

struct TrialInput {
  const Wave* tone = nullptr;    // borrowed; null for noise alone
  double amplitude = 1;
  const Wave* second = nullptr;  // borrowed; null for one tone
  double secondAmplitude = 0;
  double sigma = 0;              // the noise; 0 for none
  double level = 0;              // the comparator's level
  int span = HalfSamples;        // samples the tones fill
};

// What every simulation of the tables' own tones shares: the tables, their
// waves, the tones' amplitude against the noise, the comparator's offset
// and the trials.
struct TrialSetup {
  const PackedTable* tables = nullptr;  // borrowed, [count]
  long count = 0;
  const Wave* waves = nullptr;          // borrowed, [count]: each table's own tone
  double amplitude = 1;
  double sigma = 0;                     // the noise; 0 for none
  double offset = 0;                    // the comparator's level, a fraction of the amplitude
  long trials = 0;
};

// One trial's noise: 512 standard Gaussian samples. One noise vector serves
// every tone, table and level of a trial.
void DrawNoise(NoiseSource& n, float (&noise)[HalfSamples]);

// One trial's input bits, with the noise sigma x noise (borrowed). Draws
// from n, in this order: p1 (when there is a tone), p2 (when there is a
// second), the start (when span is below the window).
void TrialBits(const TrialInput& in, const float (&noise)[HalfSamples], NoiseSource& n, PackedBits& bits);

// The responses of many trials, counted in steps of 1/512 from 0 to 1.5.
struct ResponseCounts {
  static constexpr int Steps = 768;
  unsigned counts[Steps];
  long total;
};
void ClearCounts(ResponseCounts& c);
// Counts the response of energy C_s^2 + C_c^2.
void CountEnergy(ResponseCounts& c, long energy);
// The least response, to a step (the middle of its step), that at least a
// fraction p of the counted responses do not exceed.
double QuantileOf(const ResponseCounts& c, double p);
