// The detector's threshold on noise alone, exactly.
//
// Noise alone into the comparator gives independent input bits, each 1 with
// the same probability q (1/2 for a centred comparator, whatever the
// noise's level). Split a table's 512 samples by its sine and cosine bits
// into the four groups (1,1), (1,0), (0,1), (0,0), of m1..m4 samples, and
// let S_g be the sum of the input's +1 and -1 over group g (2 Bin(m_g, q) -
// m_g). Then, with U = S1 - S4 and V = S2 - S3,
//
//   C_s = U + V,   C_c = U - V,   C_s^2 + C_c^2 = 2 (U^2 + V^2),
//
// U and V independent. For fair bits U and V are sums of n1 = m1 + m4 and
// n2 = 512 - n1 fair +1 and -1 (n1 the samples where the sine and cosine
// bits agree), and P(R > theta) is a double sum of binomial terms. For a
// set the decision's false-alarm probability is the mixture: the mean of
// its tables' own.
//
// The threshold for a false-alarm probability P is the least response
// theta that R exceeds with probability at most P; R takes only the values
// sqrt(4 e) / 512 (e = (U^2 + V^2) / 2 a whole number), so theta is one of
// them and R > theta is energy > 4 e.
#pragma once

#include "response/Detector.h"

// The energy steps e = (C_s^2 + C_c^2) / 4, 0 to 2 x 256^2.
inline constexpr long ThresholdSteps = 2L * (HalfSamples / 2) * (HalfSamples / 2) + 1;

// The caller's working storage (about 2 MB; zero-initialised storage will do).
struct ThresholdWork {
  double own[ThresholdSteps];      // one table's probabilities of each step
  double mixture[ThresholdSteps];  // the set's
  double u[HalfSamples + 1];       // P(U = 2i - n1), i = 0..n1
  double v[HalfSamples + 1];
  double group[4][HalfSamples + 1];
};

// sqrt(-2 ln pfa / 512), pfa in (0, 1): the Rayleigh law's threshold, which
// the exact one approaches.
double RayleighThreshold(double pfa);

// The largest energy C_s^2 + C_c^2 whose response does not exceed theta:
// R > theta exactly when the energy is above it.
long EnergyLimitOf(double theta);

struct NoiseThreshold {
  double theta = 0;    // the set's: sqrt(energy) / 512
  long energy = 0;     // R > theta is C_s^2 + C_c^2 > energy
  double exceed = 0;   // P(R > theta) for the set, exactly (at most pfa)
  double leastOwn = 0; // the least and greatest of each table's own threshold
  double mostOwn = 0;
  double rayleigh = 0; // RayleighThreshold(pfa)
};

// The threshold of tables[0..count-1] (borrowed, count >= 1) for pfa in
// (0, 1), input bits 1 with probability one in (0, 1).
NoiseThreshold ExactThreshold(const PackedTable* tables, long count, double pfa, double one, ThresholdWork& work);

// P(R > theta) for the set: the mean over its tables, input bits 1 with
// probability one.
double FalseAlarmOf(const PackedTable* tables, long count, double theta, double one, ThresholdWork& work);
