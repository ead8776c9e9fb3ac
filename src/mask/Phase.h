// The phase of a tone sample, computed the one way every mask uses.
#pragma once

#include <cfloat>
#include <cstdint>

// The products are carried in 64-bit-significand extended precision and every
// double sum is rounded to double; a host without either would compute other
// masks, so it does not build.
static_assert(LDBL_MANT_DIG == 64, "long double must have a 64-bit significand (x87 extended)");
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double");

// The double nearest to pi, and the decision threshold of a sample.
inline constexpr double PI = 3.141592653589793;
inline constexpr double Precision = 0.009;

// frq * (2.0 * PI): first 2.0 * PI (the factor a single-precision 2), then frq
// times that, both in extended precision.
inline long double FrqTwoPi(std::uint16_t frq) {
  const float factor = 2.0f;
  const long double twoPi = static_cast<long double>(factor) * static_cast<long double>(PI);
  return static_cast<long double>(frq) * twoPi;
}

// The phase at currentTime: frqTwoPi * currentTime in extended precision,
// rounded once to double.
inline double Phase(long double frqTwoPi, double currentTime) {
  return static_cast<double>(frqTwoPi * static_cast<long double>(currentTime));
}
