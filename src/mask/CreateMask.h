// Mask synthesis: the one-bit sine and cosine samples of one frequency.
#pragma once

#include <cstdint>

#include "mask/ToneMask.h"

// Fills all of mask (borrowed for the call) with the sine and cosine bits of
// frq Hz sampled every Diskret seconds, the built-in period. A sample is 1
// when the sine or cosine of its phase lies above 0.009.
void CreateMask(std::uint16_t frq, ToneMask mask);

// The same at any sampling period in seconds.
void CreateMaskAt(std::uint16_t frq, double period, ToneMask mask);
