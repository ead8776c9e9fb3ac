// What a detector sees of one table: the one-bit correlation of the table
// with an input tone, as firmware computes it.
//
// Firmware hard-limits its input to one bit per sample, takes 512 samples at
// the table's period and counts how many agree with the table's sine bits
// and how many with its cosine bits. For a table of frequency f with sine
// bits s_k and cosine bits c_k, an input tone of g Hz and phase p, and the
// table's own sample times t_k (k = 0..511: 0, period, period + period, ...,
// the repeated double sums, as SampleTimes gives them):
//
//   b_k    = 1 when sin(2 pi g t_k + p) > 0, else 0          (the input bit)
//   C_s    = 2 * #{k : b_k = s_k} - 512 = 512 - 2 * popcount(b XOR s)
//   C_c    = 2 * #{k : b_k = c_k} - 512 = 512 - 2 * popcount(b XOR c)
//   R(g,p) = sqrt(C_s^2 + C_c^2) / 512
//
// R is 1 when the input agrees with the sine bits (or the cosine bits) at
// every sample and about 0 for a tone far from f. Over P input phases (P at
// most ResponsePhasesMax), p_j = 2 pi (j + 1/2) / P for an even P and
// 2 pi (j + 1/4) / P for an odd one, j = 0..P-1: the mean of R (what the
// detector typically sees), its minimum (what it can count on) and its
// maximum. No phase of either kind is a multiple of pi, so sample 0 (t_0 =
// 0) never lies on a zero crossing, whatever the count. An even count's
// phases are their own mirror (p and -p), so that an input at g and one at
// 1/period - g meet the same phases; no odd count can have both, since a
// mirrored set of an odd number of phases holds 0 or pi.
//
// The bits are the table's own (CreateMask), not ideal sines. Each b_k is
// decided exactly, from the exact product of g and t_k and the exact p_j,
// whatever the count of phases: a sample on a zero crossing gives 0, and
// one beside it the side it lies on, where rounding the phase would decide
// it either way (inputs whose samples repeat after a few, such as 1500 Hz
// at 0.0001 s, put samples within rounding of a crossing). A caller keeps
// g * t_511 below ResponseTurnsMax.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mask/SampleTimes.h"
#include "mask/ToneMask.h"

// 512 one-bit samples, 64 to a word: sample k in word k / 64, bit 63 - k % 64
// (the mask's own order, earliest sample highest).
inline constexpr int PackedWords = HalfSamples / 64;
using PackedBits = std::uint64_t[PackedWords];

struct PackedTable {
  PackedBits sine;
  PackedBits cosine;
};

// The sine and cosine halves of mask (borrowed) as words.
void PackTable(const ToneMask mask, PackedTable& table);

// Fills bits[0..phases-1] (borrowed) with the input bits b_k of a tone of g
// Hz (g >= 0) at phase p_j, sampled at the times t (borrowed).
void InputBits(const double (&t)[HalfSamples], double g, int phases, PackedBits* bits);

// The response to one input frequency over its phases.
struct ResponsePoint {
  float mean;
  float min;
  float max;
};

// For each of the count tables (borrowed), its response to the input bits
// of all phases (bits[0..phases-1], borrowed), into out[i * stride]
// (borrowed). The fastest popcount the processor has: the same numbers.
void RespondTables(const PackedTable* tables, long count, const PackedBits* bits, int phases, ResponsePoint* out,
                   std::ptrdiff_t stride);
