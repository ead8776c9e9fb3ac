// The phase rule's two extended-precision products in integer arithmetic,
// for hosts whose long double is not the x87's 64-bit-significand format.
#pragma once

#include <cstdint>

// frq * (2.0 * PI) * currentTime, each product rounded to a 64-bit
// significand (to nearest, ties to even), the result rounded once more to
// double (subnormal results included), exactly as the x87 computes it.
// currentTime must be finite and not negative.
double ExtendedPhase(std::uint16_t frq, double currentTime);
