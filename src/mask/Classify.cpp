#include "mask/Classify.h"

#include <cmath>

#include "mask/ClassifyVersions.h"
#include "mask/RLC.h"

#if TONETAB_X86_VECTORS
#include <immintrin.h>
#endif

// Every version computes, for each sample, u = f * t, r = u - round(u) (the
// phase in turns, reduced), and compares |r - 1/4| (sine) and |r| (cosine)
// with W - M and W + M: below both, the bit is 1; at or above both, 0; in
// between, unsure. The same IEEE operations in the same order, so the same
// results, whatever the vector width.

#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace {

// 1/4 - asin(0.009) / 2pi, the double nearest to it.
constexpr double W = 0x1.fd1100abb575ep-3;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double Shifter = 0x1.8p52;

}  // namespace

bool ClassifyPortable(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
                      std::uint8_t (&unsure)[HalfMaskSize]) {
  const double lo = W - M, hi = W + M;
  unsigned any = 0;
  for (int ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    std::uint8_t sinValue = 0, cosValue = 0, unsureValue = 0;
    for (int k = ByteCounter * 8; k < ByteCounter * 8 + 8; ++k) {
      const double u = f * t[k];
      const double r = u - ((u + Shifter) - Shifter);
      const double fromSin = std::fabs(r - 0.25), fromCos = std::fabs(r);
      const bool sinBit = fromSin < hi, cosBit = fromCos < hi;
      sinValue = RLC(sinValue, sinBit);
      cosValue = RLC(cosValue, cosBit);
      unsureValue = RLC(unsureValue, (sinBit != (fromSin <= lo)) || (cosBit != (fromCos <= lo)));
    }
    mask[ByteCounter] = sinValue;
    mask[HalfMaskSize + ByteCounter] = cosValue;
    unsure[ByteCounter] = unsureValue;
    any |= unsureValue;
  }
  return any != 0;
}

#if TONETAB_X86_VECTORS

bool ClassifySse2(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
                  std::uint8_t (&unsure)[HalfMaskSize]) {
  const __m128d vf = _mm_set1_pd(f), shifter = _mm_set1_pd(Shifter), quarter = _mm_set1_pd(0.25),
                lo = _mm_set1_pd(W - M), hi = _mm_set1_pd(W + M),
                magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  unsigned any = 0;
  for (int ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    unsigned sinHi = 0, sinLo = 0, cosHi = 0, cosLo = 0;
    for (int k = ByteCounter * 8; k < ByteCounter * 8 + 8; k += 2) {
      // The earlier sample in the upper lane: a movemask gives the two bits
      // in the mask's order.
      const __m128d u = _mm_mul_pd(vf, _mm_set_pd(t[k], t[k + 1]));
      const __m128d r = _mm_sub_pd(u, _mm_sub_pd(_mm_add_pd(u, shifter), shifter));
      const __m128d fromSin = _mm_and_pd(_mm_sub_pd(r, quarter), magnitude), fromCos = _mm_and_pd(r, magnitude);
      sinHi = (sinHi << 2) | static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(fromSin, hi)));
      sinLo = (sinLo << 2) | static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(fromSin, lo)));
      cosHi = (cosHi << 2) | static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(fromCos, hi)));
      cosLo = (cosLo << 2) | static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(fromCos, lo)));
    }
    mask[ByteCounter] = static_cast<std::uint8_t>(sinHi);
    mask[HalfMaskSize + ByteCounter] = static_cast<std::uint8_t>(cosHi);
    unsure[ByteCounter] = static_cast<std::uint8_t>((sinHi ^ sinLo) | (cosHi ^ cosLo));
    any |= unsure[ByteCounter];
  }
  return any != 0;
}

__attribute__((target("avx2"))) bool ClassifyAvx2(const double (&t)[HalfSamples], double f, double M,
                                                  ToneMask mask, std::uint8_t (&unsure)[HalfMaskSize]) {
  const __m256d vf = _mm256_set1_pd(f), shifter = _mm256_set1_pd(Shifter), quarter = _mm256_set1_pd(0.25),
                lo = _mm256_set1_pd(W - M), hi = _mm256_set1_pd(W + M),
                magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
  // A movemask has the earliest of four samples in bit 0; the mask wants it
  // in the highest bit.
  static constexpr std::uint8_t Reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  unsigned any = 0;
  for (int ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    unsigned sinHi = 0, sinLo = 0, cosHi = 0, cosLo = 0;
    for (int k = ByteCounter * 8; k < ByteCounter * 8 + 8; k += 4) {
      const __m256d u = _mm256_mul_pd(vf, _mm256_loadu_pd(t + k));
      const __m256d r = _mm256_sub_pd(u, _mm256_sub_pd(_mm256_add_pd(u, shifter), shifter));
      const __m256d fromSin = _mm256_and_pd(_mm256_sub_pd(r, quarter), magnitude);
      const __m256d fromCos = _mm256_and_pd(r, magnitude);
      sinHi = (sinHi << 4) | Reversed[_mm256_movemask_pd(_mm256_cmp_pd(fromSin, hi, _CMP_LT_OQ))];
      sinLo = (sinLo << 4) | Reversed[_mm256_movemask_pd(_mm256_cmp_pd(fromSin, lo, _CMP_LE_OQ))];
      cosHi = (cosHi << 4) | Reversed[_mm256_movemask_pd(_mm256_cmp_pd(fromCos, hi, _CMP_LT_OQ))];
      cosLo = (cosLo << 4) | Reversed[_mm256_movemask_pd(_mm256_cmp_pd(fromCos, lo, _CMP_LE_OQ))];
    }
    mask[ByteCounter] = static_cast<std::uint8_t>(sinHi);
    mask[HalfMaskSize + ByteCounter] = static_cast<std::uint8_t>(cosHi);
    unsure[ByteCounter] = static_cast<std::uint8_t>((sinHi ^ sinLo) | (cosHi ^ cosLo));
    any |= unsure[ByteCounter];
  }
  return any != 0;
}

// (Read from what the runtime found at start-up: one load, no guard.)
bool CpuHasAvx2() { return __builtin_cpu_supports("avx2"); }

#endif

bool Classify(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
              std::uint8_t (&unsure)[HalfMaskSize]) {
#if TONETAB_X86_VECTORS
  return CpuHasAvx2() ? ClassifyAvx2(t, f, M, mask, unsure) : ClassifySse2(t, f, M, mask, unsure);
#else
  return ClassifyPortable(t, f, M, mask, unsure);
#endif
}
