// The one-bit reference table of one tone.
#pragma once

#include <cstdint>

#include "Limits.h"

// Bytes 0..63: 512 one-bit samples of the tone's sine; bytes 64..127: 512 of
// its cosine. In each byte the earliest sample is bit 7, the latest bit 0.
inline constexpr int HalfMaskSize = ToneMaskSize / 2;
using ToneMask = std::uint8_t[ToneMaskSize];
