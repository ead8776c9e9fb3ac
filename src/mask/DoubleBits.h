// A double's bits: its significand and exponent as whole numbers, and back.
#pragma once

#include <cstdint>
#include <cstring>

// A finite double d >= 0 as M * 2^E exactly: M below 2^53 (bit 52 set unless
// d is subnormal or 0), E from -1074 (the subnormals' and the lowest
// binade's) to 971. E is also the weight of the last bit of d's binade:
// its doubles are the multiples of 2^E.
struct DoubleParts {
  std::uint64_t M;
  int E;
};

inline DoubleParts SplitDouble(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {frac, -1074};
  return {frac | (std::uint64_t{1} << 52), biased - 1075};
}

// 2^e for -1074 <= e <= 1023.
inline double PowerOfTwo(int e) {
  const std::uint64_t bits =
      e >= -1022 ? static_cast<std::uint64_t>(e + 1023) << 52 : std::uint64_t{1} << (e + 1074);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
