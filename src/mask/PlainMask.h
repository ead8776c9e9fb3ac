// The masks computed sample by sample: the phase, then sin or cos of it,
// compared with the threshold. Slow; the fast CreateMaskAt must give the
// same bytes, and the tests and benchmarks compare the two.
#pragma once

#include <cstdint>

#include "mask/ToneMask.h"

// One sample decided the plain way: 1 when sin x (cos x) lies above the
// threshold, 0 otherwise. Out of line, so that a sine and a cosine of the same
// x stay two separate libm calls wherever they are used.
std::uint8_t SineBit(double x);
std::uint8_t CosineBit(double x);

// Fills all of mask (borrowed) as CreateMaskAt does, with one libm sine or
// cosine per sample.
void CreateMaskPlain(std::uint16_t frq, double period, ToneMask mask);
