// Mask synthesis: the one-bit sine and cosine samples of one frequency.
#pragma once

#include <cstdint>

#include "mask/ToneMask.h"

// How a mask's samples were decided.
struct MaskStats {
  unsigned redone = 0;       // phases near an edge, decided from the exact phase
  unsigned libmDecided = 0;  // of those, phases left to libm (expected: none)
};

// Fills all of mask (borrowed for the call) with the sine and cosine bits of
// frq Hz sampled every Diskret seconds (finite, at least 0). A sample is 1
// when the sine or cosine of its phase lies above 0.009. stats (borrowed, may
// be null) adds up how the samples were decided.
void CreateMask(std::uint16_t frq, double Diskret, ToneMask mask, MaskStats* stats = nullptr);
