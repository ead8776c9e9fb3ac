// The agreement counts of a table and an input, C = 512 - 2 popcount(input
// XOR bits) (Detector.h), written here alone, inline for the loops that
// compare one input with many tables; and their energy C_s^2 + C_c^2: R =
// sqrt(energy) / 512.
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

// The agreement counts of a table with one input's bits.
struct Agreement {
  int sine;    // C_s, from -512 to 512
  int cosine;  // C_c
};

TONETAB_ENERGY_INLINE Agreement AgreeOf(const PackedTable& table, const PackedBits& input) {
  int sineDiffer = 0, cosineDiffer = 0;
  for (int w = 0; w < PackedWords; ++w) {
    sineDiffer += PopcountOf(input[w] ^ table.sine[w]);
    cosineDiffer += PopcountOf(input[w] ^ table.cosine[w]);
  }
  return {HalfSamples - 2 * sineDiffer, HalfSamples - 2 * cosineDiffer};
}

TONETAB_ENERGY_INLINE long EnergyOf(const PackedTable& table, const PackedBits& input) {
  const Agreement a = AgreeOf(table, input);
  return static_cast<long>(a.sine) * a.sine + static_cast<long>(a.cosine) * a.cosine;
}

// The same, through the fastest popcount the processor has (one call).
long EnergyFast(const PackedTable& table, const PackedBits& input);
