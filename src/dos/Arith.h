// The arithmetic the DOS program's runtime does in software: 64-bit
// division (the compiler's helpers in a 16-bit program), ldexp, and the
// digits of printf's "%.Nf". Plain C++ with no C library and no 64-bit
// division of its own, so that the tests run it natively against the
// host's C library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dosrt {

// n / d and, into *rem (borrowed, may be null), n % d, for d != 0; d == 0
// answers all ones and the remainder n.
std::uint64_t UDivMod64(std::uint64_t n, std::uint64_t d, std::uint64_t* rem);
// n / d and n % d truncated toward zero, as C++ does, for d != 0 (and not
// INT64_MIN / -1).
std::int64_t DivMod64(std::int64_t n, std::int64_t d, std::int64_t* rem);

// x * 2^e, rounded once to nearest (ties to even) where the result is
// subnormal; overflow gives infinity, underflow zero, each with x's sign.
// A zero, an infinity or a NaN comes back as it is.
double Ldexp(double x, int e);

// The longest "%.Nf" text: the sign, 309 integer digits, the point and
// FixedDecimalsMax decimals.
inline constexpr int FixedDecimalsMax = 40;
inline constexpr std::size_t FixedTextMax = 1 + 309 + 1 + FixedDecimalsMax;
// Writes into out (borrowed, size bytes) v with decimals (0..FixedDecimalsMax)
// digits after the point, exactly as printf's "%.<decimals>f" in the C
// locale: the exact binary value rounded to nearest, ties to even; "-" for
// a negative sign (-0.0 too), no point when decimals is 0, "inf", "nan".
// Answers the length, or 0 when decimals is out of range or the text and
// its NUL do not fit.
std::size_t FormatFixed(double v, int decimals, char* out, std::size_t size);

}  // namespace dosrt
