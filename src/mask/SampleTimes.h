// The times of a half's samples: 0, period, period + period, ..., each the
// double sum of the one before and the period.
#pragma once

#include "mask/ToneMask.h"

inline constexpr int HalfSamples = HalfMaskSize * 8;

// Fills t (borrowed) with the 512 sample times of a finite period >= 0,
// bit for bit the repeated double sums, without a chain of 511 dependent
// additions: within one binade every sum rounds the period to the same
// multiple of the binade's grid, so those times are one exact product each.
void SampleTimes(double period, double (&t)[HalfSamples]);
