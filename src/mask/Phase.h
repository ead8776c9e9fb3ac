// The phase of a tone sample, computed the one way every mask uses:
// 2.0 * PI, then frq times that, then times currentTime, both products
// rounded to a 64-bit significand (to nearest, ties to even), then the
// result rounded once more, to double.
#pragma once

#include <cfloat>
#include <cstdint>

#include "mask/Extended.h"

// Arithmetic that would change the tables is refused when compiling.
#if defined(__FAST_MATH__)
#error "tonetab must not be built with -ffast-math: it changes the floating-point results the tables depend on"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__)
#error "tonetab must not be built with -funsafe-math-optimizations, -fassociative-math or -freciprocal-math: they change the floating-point results the tables depend on"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "tonetab must not be built with -ffinite-math-only: it changes the floating-point results the tables depend on"
#endif
#if defined(__NO_SIGNED_ZEROS__)
#error "tonetab must not be built with -fno-signed-zeros: it changes the floating-point results the tables depend on"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
// One exception: the x87 of a program whose own start-up sets its precision
// control to 53 bits (TONETAB_X87_DOUBLE_PRECISION, the DOS program). Every
// operation then rounds its result once to a 53-bit significand, as double
// arithmetic does; only the exponent range is wider, and the masks'
// arithmetic has no result that under- or overflows a double other than
// exactly (the sample times and f * t are multiples of 2^-1074, and a
// margin below 2^-1022 vanishes beside the 2^-52 it is added to). The phase
// is then the integer one, never the x87's.
#if !defined(TONETAB_X87_DOUBLE_PRECISION)
#error "tonetab needs double arithmetic evaluated in double (FLT_EVAL_METHOD 0; on 32-bit x86 build with -msse2 -mfpmath=sse, not -mfpmath=387)"
#endif
#endif

// Where the host's long double is the x87 format and its runtime leaves the
// x87 at its full 64-bit precision (Linux and macOS; Windows and some BSD
// runtimes set it to 53 bits), the products can be left to the hardware.
// Everywhere else, and with TONETAB_SOFT_EXTENDED, they are computed in
// integer arithmetic.
#if LDBL_MANT_DIG == 64 && (defined(__linux__) || defined(__APPLE__)) && (defined(__x86_64__) || defined(__i386__))
#define TONETAB_HAS_X87 1
#else
#define TONETAB_HAS_X87 0
#endif
#if TONETAB_HAS_X87 && !defined(TONETAB_SOFT_EXTENDED)
#define TONETAB_NATIVE_EXTENDED 1
#else
#define TONETAB_NATIVE_EXTENDED 0
#endif
#if TONETAB_NATIVE_EXTENDED && defined(TONETAB_X87_DOUBLE_PRECISION)
#error "an x87 set to 53-bit precision cannot compute the extended-precision phase: build with TONETAB_SOFT_EXTENDED"
#endif

// The double nearest to pi, and the decision threshold of a sample.
inline constexpr double PI = 3.141592653589793;
inline constexpr double Precision = 0.009;

#if TONETAB_HAS_X87
// The phase rule in the x87's own extended precision.
inline double NativePhase(std::uint16_t frq, double currentTime) {
  const float factor = 2.0f;
  const long double twoPi = static_cast<long double>(factor) * static_cast<long double>(PI);
  const long double frqTwoPi = static_cast<long double>(frq) * twoPi;
  return static_cast<double>(frqTwoPi * static_cast<long double>(currentTime));
}
#endif

// The phase of frq Hz at currentTime seconds, the same double on every host.
inline double Phase(std::uint16_t frq, double currentTime) {
#if TONETAB_NATIVE_EXTENDED
  return NativePhase(frq, currentTime);
#else
  return ExtendedPhase(frq, currentTime);
#endif
}
