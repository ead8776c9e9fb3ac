// The input's phase is taken in turns, exactly: g * t_k as a double and
// its rounding error (fma), reduced to [0, 1) and held as a 64-bit fraction
// of a turn and the rest below it, to which p_j / 2 pi is added as another
// fraction and rest, so the sum wraps around the turn by itself; b_k = 1
// exactly when that sum lies in (0, 1/2), where the sine is positive.
#include "response/DetectorSteps.h"
#include "response/Energy.h"

#include <cmath>

#if defined(__GNUC__)
#define TONETAB_INLINE __attribute__((always_inline)) inline
#else
#define TONETAB_INLINE inline
#endif

namespace {

std::uint64_t WordOf(const std::uint8_t* bytes) {
  std::uint64_t w = 0;
  for (int i = 0; i < 8; ++i) w = (w << 8) | bytes[i];
  return w;
}

// One table's response over the phases. Written once, compiled as many
// times as there are popcount instructions to choose from.
TONETAB_INLINE ResponsePoint RespondBody(const PackedTable& table, const PackedBits* bits, int phases) {
  double sum = 0, least = 2, most = -1;
  for (int j = 0; j < phases; ++j) {
    const double r = ResponseOf(AgreeOf(table, bits[j]));
    sum += r;
    least = r < least ? r : least;
    most = r > most ? r : most;
  }
  return {static_cast<float>(sum / phases), static_cast<float>(least), static_cast<float>(most)};
}

void RespondPortable(const PackedTable* tables, long count, const PackedBits* bits, int phases, ResponsePoint* out,
                     std::ptrdiff_t stride) {
  for (long i = 0; i < count; ++i) out[i * stride] = RespondBody(tables[i], bits, phases);
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("popcnt"))) void RespondPopcnt(const PackedTable* tables, long count, const PackedBits* bits,
                                                     int phases, ResponsePoint* out, std::ptrdiff_t stride) {
  for (long i = 0; i < count; ++i) out[i * stride] = RespondBody(tables[i], bits, phases);
}
#endif

}  // namespace

void PackTable(const ToneMask mask, PackedTable& table) {
  for (int w = 0; w < PackedWords; ++w) {
    table.sine[w] = WordOf(mask + 8 * w);
    table.cosine[w] = WordOf(mask + HalfMaskSize + 8 * w);
  }
}

namespace {

// p_j / 2 pi = q / d exactly: q = 4j + 2 over d = 4 phases for an even
// count, 4j + 1 over the same for an odd one. As a 64-bit fraction of a
// turn, whole + rest / d.
struct PhaseTurn {
  std::uint64_t whole;
  std::uint64_t rest;
  std::uint64_t d;
};

PhaseTurn PhaseTurnOf(int j, int phases) {
  const std::uint64_t d = 4 * static_cast<std::uint64_t>(phases);
  const std::uint64_t q = 4 * static_cast<std::uint64_t>(j) + (phases % 2 == 0 ? 2 : 1);
  // 2^64 = d x whole + rest.
  std::uint64_t whole = ~std::uint64_t{0} / d, rest = ~std::uint64_t{0} % d + 1;
  if (rest == d) {
    ++whole;
    rest = 0;
  }
  return {q * whole + q * rest / d, q * rest % d, d};
}

// Whether x / 2^64 + (lf + rest / d) / 2^64 lies, modulo a turn, in (0,
// 1/2), for x one of the three values where lf + rest / d (in [0, 2))
// decides: 2^64 - 1, 0 and 2^63 - 1.
bool OnTheEdge(std::uint64_t x, double lf, const PhaseTurn& p) {
  // carry: lf + rest / d >= 1, that is lf x d >= d - rest; exactly, as the
  // rounded product and its error.
  const double k = static_cast<double>(p.d - p.rest), product = lf * static_cast<double>(p.d);
  const double error = std::fma(lf, static_cast<double>(p.d), -product);
  const bool carry = product > k || (product == k && error >= 0);
  const bool fraction = carry ? product > k || (product == k && error > 0) : lf > 0 || p.rest > 0;
  x += carry;
  return (x - 1 < 0x7FFFFFFFFFFFFFFFu) || (x == 0 && fraction);
}

}  // namespace

std::uint64_t InputPhase(int j, int phases) { return PhaseTurnOf(j, phases).whole; }

void InputBits(const double (&t)[HalfSamples], double g, int phases, PackedBits* bits) {
  // g t_k exactly as hi + lo; its turns modulo 1 as whole[k] + lf[k], in
  // 2^-64 of a turn, lf[k] in [0, 1).
  std::uint64_t whole[HalfSamples];
  double lf[HalfSamples];
  for (int k = 0; k < HalfSamples; ++k) {
    const double hi = g * t[k];
    const double fh = hi - std::floor(hi);
    if (hi < 0x1p-11) {
      // Below 2^-11 of a turn, with every phase at least 1/(4 x 64) = 2^-8
      // of a turn from a crossing: no sample reaches one, and the nearest
      // 2^-64 will do.
      whole[k] = static_cast<std::uint64_t>(fh * 0x1p64);
      lf[k] = 0;
      continue;
    }
    // hi's grid is 2^-63 or coarser, so fh x 2^64 is whole; lo is below
    // 2^-21 of a turn (hi below 2^32) and lo x 2^64 below 2^43.
    const double lo = std::fma(g, t[k], -hi) * 0x1p64;
    const double below = std::floor(lo);
    whole[k] = static_cast<std::uint64_t>(fh * 0x1p64) + static_cast<std::uint64_t>(static_cast<std::int64_t>(below));
    lf[k] = lo - below;
  }
  for (int j = 0; j < phases; ++j) {
    const PhaseTurn p = PhaseTurnOf(j, phases);
    for (int w = 0; w < PackedWords; ++w) {
      // 1 when the sum, modulo a turn, lies in (0, 1/2); where the sum's
      // whole 2^-64 lie next to 0 or 1/2 (seldom), its rest decides.
      std::uint64_t word = 0, edges = 0;
      for (int i = 0; i < 64; ++i) {
        const std::uint64_t x = whole[64 * w + i] + p.whole;
        word = (word << 1) | static_cast<std::uint64_t>(x - 1 < 0x7FFFFFFFFFFFFFFFu);
        edges |= static_cast<std::uint64_t>(x + 1 <= 1) | static_cast<std::uint64_t>(x == 0x7FFFFFFFFFFFFFFFu);
      }
      if (edges != 0) {
        for (int i = 0; i < 64; ++i) {
          const std::uint64_t x = whole[64 * w + i] + p.whole;
          if (!(x + 1 <= 1 || x == 0x7FFFFFFFFFFFFFFFu)) continue;
          const std::uint64_t bit = std::uint64_t{1} << (63 - i);
          word = OnTheEdge(x, lf[64 * w + i], p) ? word | bit : word & ~bit;
        }
      }
      bits[j][w] = word;
    }
  }
}

Agreement Agree(const PackedTable& table, const PackedBits& input) { return AgreeOf(table, input); }

double ResponseOf(Agreement a) {
  return std::sqrt(static_cast<double>(a.sine) * a.sine + static_cast<double>(a.cosine) * a.cosine) / HalfSamples;
}

void RespondTables(const PackedTable* tables, long count, const PackedBits* bits, int phases, ResponsePoint* out,
                   std::ptrdiff_t stride) {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool popcnt = __builtin_cpu_supports("popcnt");
  if (popcnt) {
    RespondPopcnt(tables, count, bits, phases, out, stride);
    return;
  }
#endif
  RespondPortable(tables, count, bits, phases, out, stride);
}
