#include "mask/ExactBits.h"

#include <cmath>

#include "mask/DoubleBits.h"
#include "mask/Phase.h"

namespace {

// 1/(2pi) to 1,280 bits: bit i (weight 2^-i) of the fraction is bit
// 31 - (i - 1) % 32 of word (i - 1) / 32.
constexpr std::uint32_t InvTwoPi[40] = {
    0x28be60db, 0x9391054a, 0x7f09d5f4, 0x7d4d3770, 0x36d8a566, 0x4f10e410, 0x7f9458ea, 0xf7aef158,
    0x6dc91b8e, 0x909374b8, 0x01924bba, 0x82746487, 0x3f877ac7, 0x2c4a69cf, 0xba208d7d, 0x4baed121,
    0x3a671c09, 0xad17df90, 0x4e64758e, 0x60d4ce7d, 0x272117e2, 0xef7e4a0e, 0xc7fe25ff, 0xf7816603,
    0xfbcbc462, 0xd6829b47, 0xdb4d9fb3, 0xc9f2c26d, 0xd3d18fd9, 0xa797fa8b, 0x5d49eeb1, 0xfaf97c5e,
    0xcf41ce7d, 0xe294a4ba, 0x9afed7ec, 0x47e35742, 0x1580cc11, 0xbf1edaea, 0xfc33ef08, 0x26bd0d87,
};
constexpr int InvTwoPiBits = 40 * 32;

// A fraction of a turn in 128 bits.
struct Turns {
  std::uint64_t hi, lo;
};

// The edges, with a = asin(Precision) / 2pi (Precision the double 0.009):
// sin x > Precision on (a, 1/2 - a), cos x > Precision on [0, 1/4 - a) and
// (3/4 + a, 1). Rounded to 128 bits.
constexpr Turns SinLo = {0x005ddfea89514499u, 0x99fa4fa32992c051u};
constexpr Turns SinHi = {0x7fa2201576aebb66u, 0x6605b05cd66d3fafu};
constexpr Turns CosHi = {0x3fa2201576aebb66u, 0x6605b05cd66d3fafu};
constexpr Turns CosLo = {0xc05ddfea89514499u, 0x99fa4fa32992c051u};

bool Less(Turns a, Turns b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

// Whether a and b are closer than 2^-100 of a turn.
bool Near(Turns a, Turns b) {
  const std::uint64_t lo = a.lo - b.lo;
  const std::uint64_t hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
  const std::uint64_t limit = std::uint64_t{1} << 28;
  return (hi == 0 && lo < limit) || (hi == ~std::uint64_t{0} && lo > ~std::uint64_t{0} - limit);
}

// 32 bits of 1/(2pi) from bit i on (bits past the table are taken as 0).
std::uint32_t InvTwoPiWord(int i) {
  const int w = (i - 1) / 32, b = (i - 1) % 32;
  const std::uint64_t a = w < 40 ? InvTwoPi[w] : 0, c = w + 1 < 40 ? InvTwoPi[w + 1] : 0;
  return static_cast<std::uint32_t>(((a << 32) | c) >> (32 - b));
}

// x / 2pi modulo 1 for x = M * 2^E: only the bits of 1/(2pi) from i0 =
// max(1, E + 1) on can reach the fraction. With a window of 192 of them the
// bits left out weigh less than M * 2^-192 < 2^-139, and the fraction is
// cut at 2^-128: the result is low by less than 2^-127.
Turns ToTurns(std::uint64_t M, int E) {
  constexpr int Window = 192;
  const int i0 = E + 1 > 1 ? E + 1 : 1;
  std::uint32_t win[6];  // most significant word first
  for (int j = 0; j < 6; ++j) win[j] = InvTwoPiWord(i0 + 32 * j);
  const std::uint32_t m[2] = {static_cast<std::uint32_t>(M >> 32), static_cast<std::uint32_t>(M)};
  // prod = M * window, eight words, most significant first.
  std::uint32_t prod[8] = {};
  for (int a = 1; a >= 0; --a) {
    std::uint64_t carry = 0;
    for (int b = 5; b >= 0; --b) {
      const int at = a + b + 1;
      const std::uint64_t t = static_cast<std::uint64_t>(m[a]) * win[b] + prod[at] + carry;
      prod[at] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    prod[a] = static_cast<std::uint32_t>(prod[a] + carry);
  }
  // prod * 2^(E - i0 - Window + 1): its lowest s bits are the fraction.
  const int s = i0 + Window - 1 - E;
  // The product as four 64-bit limbs, the lowest first.
  std::uint64_t limb[4];
  for (int k = 0; k < 4; ++k)
    limb[k] = (static_cast<std::uint64_t>(prod[6 - 2 * k]) << 32) | prod[7 - 2 * k];
  // 64 bits of the product from bit `low` up (bits past the top are 0).
  auto bitsFrom = [&](int low) -> std::uint64_t {
    const int w = low / 64, b = low % 64;
    const std::uint64_t below = w < 4 ? limb[w] >> b : 0;
    const std::uint64_t above = b != 0 && w + 1 < 4 ? limb[w + 1] << (64 - b) : 0;
    return below | above;
  };
  return {bitsFrom(s - 64), bitsFrom(s - 128)};
}

}  // namespace

std::uint8_t ExactBits(double x, unsigned* libmDecided) {
  // Below 2^-7 < 0.009: sin x <= x < 0.009, cos x >= 1 - x^2/2 > 0.009.
  if (x < 0x1p-7) return 2;
  // (x is normal; E is at most 971, so the window ends by bit 1,163 of the table.)
  static_assert(971 + 1 + 192 <= InvTwoPiBits, "1/(2pi) table too short for the largest double");
  const DoubleParts parts = SplitDouble(x);
  const Turns t = ToTurns(parts.M, parts.E);
  if (Near(t, SinLo) || Near(t, SinHi) || Near(t, CosHi) || Near(t, CosLo)) {
    if (libmDecided != nullptr) ++*libmDecided;
    return static_cast<std::uint8_t>((std::sin(x) > Precision ? 1 : 0) | (std::cos(x) > Precision ? 2 : 0));
  }
  const bool sinBit = Less(SinLo, t) && Less(t, SinHi);
  const bool cosBit = Less(t, CosHi) || Less(CosLo, t);
  return static_cast<std::uint8_t>((sinBit ? 1 : 0) | (cosBit ? 2 : 0));
}
