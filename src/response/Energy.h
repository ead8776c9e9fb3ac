// C_s^2 + C_c^2 of a table and an input (Detector.h), inline, for the loops
// that compare one input with many tables: R = sqrt(energy) / 512.
#pragma once

#include "response/Detector.h"

#if defined(__GNUC__)
#define TONETAB_ENERGY_INLINE __attribute__((always_inline)) inline
#else
#define TONETAB_ENERGY_INLINE inline
#endif

TONETAB_ENERGY_INLINE int PopcountOf(std::uint64_t x) {
#if defined(__GNUC__)
  return __builtin_popcountll(x);
#else
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
#endif
}

TONETAB_ENERGY_INLINE long EnergyOf(const PackedTable& table, const PackedBits& input) {
  int sineDiffer = 0, cosineDiffer = 0;
  for (int w = 0; w < PackedWords; ++w) {
    sineDiffer += PopcountOf(input[w] ^ table.sine[w]);
    cosineDiffer += PopcountOf(input[w] ^ table.cosine[w]);
  }
  const long s = HalfSamples - 2 * sineDiffer, c = HalfSamples - 2 * cosineDiffer;
  return s * s + c * c;
}

// The same, through the fastest popcount the processor has (one call).
long EnergyFast(const PackedTable& table, const PackedBits& input);
