#include "mask/Extended.h"

#include <cmath>

#include "mask/DoubleBits.h"
#include "mask/Phase.h"

namespace {

// An unsigned 128-bit integer as two 64-bit halves.
struct U128 {
  std::uint64_t hi, lo;
};

// a * b, exactly.
U128 Mul64(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Wide;
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
#endif
}

int HighBit(U128 v) {  // index of the highest set bit; v is not 0
  int n = 0;
  std::uint64_t w = v.hi;
  if (w == 0) {
    w = v.lo;
  } else {
    n = 64;
  }
  for (int step = 32; step > 0; step /= 2) {
    if (w >> step) {
      w >>= step;
      n += step;
    }
  }
  return n;
}

// v >> s (0 <= s <= 128) rounded to nearest, ties to even. The result must
// fit 64 bits plus a possible carry into bit 64, which is returned as 2^64
// in *carry.
std::uint64_t ShiftRound(U128 v, int s, bool* carry) {
  *carry = false;
  if (s == 0) return v.lo;
  if (s > 128) return 0;
  // q = v >> s, and the dropped bits compared with half.
  std::uint64_t q, rest_hi, rest_lo;  // dropped bits, left-aligned in 128 bits
  if (s < 64) {
    q = (v.lo >> s) | (v.hi << (64 - s));
    rest_hi = v.lo << (64 - s);
    rest_lo = 0;
  } else if (s == 64) {
    q = v.hi;
    rest_hi = v.lo;
    rest_lo = 0;
  } else if (s < 128) {
    q = v.hi >> (s - 64);
    rest_hi = (v.hi << (128 - s)) | (v.lo >> (s - 64));
    rest_lo = v.lo << (128 - s);
  } else {
    q = 0;
    rest_hi = v.hi;
    rest_lo = v.lo;
  }
  const std::uint64_t half = std::uint64_t{1} << 63;
  const bool up = rest_hi > half || (rest_hi == half && (rest_lo != 0 || (q & 1)));
  if (up) {
    ++q;
    if (q == 0) *carry = true;
  }
  return q;
}

// A positive value m * 2^e with m normalised to 64 bits (bit 63 set).
struct Ext {
  std::uint64_t m;
  int e;
};

// v * 2^e rounded to a 64-bit significand; v is not 0.
Ext Round64(U128 v, int e) {
  const int top = HighBit(v);
  if (top <= 63) {
    const std::uint64_t m = v.lo << (63 - top);
    return {m, e - (63 - top)};
  }
  bool carry = false;
  const int s = top - 63;
  std::uint64_t m = ShiftRound(v, s, &carry);
  if (carry) return {std::uint64_t{1} << 63, e + s + 1};
  return {m, e + s};
}

// m * 2^e rounded once to double, to nearest, ties to even, subnormal
// results included.
double ToDouble(Ext x) {
  // The weight of the result's last bit: 53 significant bits, but never
  // below the smallest subnormal.
  int lsb = x.e + 63 - 52;
  if (lsb < -1074) lsb = -1074;
  const int s = lsb - x.e;  // bits of m to drop, at least 11
  // (So q is at most 2^53 and never carries.)
  bool carry = false;
  const std::uint64_t q = ShiftRound({0, x.m}, s, &carry);
  return std::ldexp(static_cast<double>(q), lsb);
}

}  // namespace

double ExtendedPhase(std::uint16_t frq, double currentTime) {
  const DoubleParts pi = SplitDouble(PI), t = SplitDouble(currentTime);
  if (frq == 0 || t.M == 0) return 0.0;
  // 2.0 * PI is exact: PI's significand, the exponent one higher.
  const Ext frqTwoPi = Round64(Mul64(frq, pi.M), pi.E + 1);
  const Ext x = Round64(Mul64(frqTwoPi.m, t.M), frqTwoPi.e + t.E);
  return ToDouble(x);
}
