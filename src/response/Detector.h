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
// every sample and about 0 for a tone far from f. Over the input phases
// p_j = 2 pi (j + 1/2) / P, j = 0..P-1 (P at most ResponsePhasesMax): the
// mean of R (what the detector typically sees), its minimum (what it can
// count on) and its maximum. The half step keeps every phase off a zero
// crossing at t_0 = 0, and the set of phases is its own mirror (p and -p), so
// an input at g and one at 1/period - g meet the same phases.
//
// The bits are the table's own (CreateMask), not ideal sines. The input's
// phase is taken in turns: g * t_k in double arithmetic (within 2^-53 of the
// product, relatively), reduced exactly to [0, 1) and held as a 64-bit
// fraction of a turn, to which p_j / 2 pi is added as another, so the sum
// wraps around the turn by itself; b_k = 1 exactly when that sum lies in
// (0, 1/2), where the sine is positive. A caller keeps g * t_511 below
// ResponseTurnsMax, so each b_k is right unless the exact phase lies within
// 2^-21 of a turn of a zero crossing.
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

// The input phase p_j / 2 pi of phase j of phases, as a 64-bit fraction of a turn.
std::uint64_t InputPhase(int j, int phases);

// Fills bits[0..phases-1] (borrowed) with the input bits b_k of a tone of g
// Hz (g >= 0) at phase p_j, sampled at the times t (borrowed).
void InputBits(const double (&t)[HalfSamples], double g, int phases, PackedBits* bits);

// The agreement counts of a table with one input's bits.
struct Agreement {
  int sine;    // C_s, from -512 to 512
  int cosine;  // C_c
};
Agreement Agree(const PackedTable& table, const PackedBits& input);
// R of the counts.
double ResponseOf(Agreement a);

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
