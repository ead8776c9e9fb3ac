// Mask synthesis: the one-bit sine and cosine samples of one frequency.
#pragma once

#include <cstdint>

#include "mask/ToneMask.h"

// Fills all of mask (borrowed for the call) with the sine and cosine bits of
// frq Hz sampled every Diskret seconds, the built-in period. A sample is 1
// when the sine or cosine of its phase lies above 0.009.
void CreateMask(std::uint16_t frq, ToneMask mask);

// How a mask's samples were decided.
struct MaskStats {
  unsigned redone = 0;       // phases near an edge, decided from the exact phase
  unsigned libmDecided = 0;  // of those, phases left to libm (expected: none)
};

// The same at any finite sampling period of at least 0 seconds; stats
// (borrowed, may be null) adds up how the samples were decided.
void CreateMaskAt(std::uint16_t frq, double period, ToneMask mask, MaskStats* stats = nullptr);
