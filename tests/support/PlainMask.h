// The masks computed sample by sample: the phase, then libm's sin or cos of
// it, compared with the threshold. Slow; the fast CreateMask must give the
// same bytes, and the tests and benchmarks compare the two.
#pragma once

#include <cstdint>

#include "mask/ToneMask.h"

// Fills all of mask (borrowed) as CreateMask does, with one libm sine or
// cosine per sample; phase computes a sample's phase (Phase by default).
void CreateMaskPlain(std::uint16_t frq, double period, ToneMask mask,
                     double (*phase)(std::uint16_t, double) = nullptr);
