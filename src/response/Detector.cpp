// The input's phase is taken in turns: g * t_k in double arithmetic
// (within 2^-53 of the product, relatively), reduced exactly to [0, 1) and
// held as a 64-bit fraction of a turn, to which p_j / 2 pi is added as
// another, so the sum wraps around the turn by itself; b_k = 1 exactly when
// that sum lies in (0, 1/2), where the sine is positive.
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
    int sineDiffer = 0, cosineDiffer = 0;
    for (int w = 0; w < PackedWords; ++w) {
      sineDiffer += PopcountOf(bits[j][w] ^ table.sine[w]);
      cosineDiffer += PopcountOf(bits[j][w] ^ table.cosine[w]);
    }
    const double r = ResponseOf({HalfSamples - 2 * sineDiffer, HalfSamples - 2 * cosineDiffer});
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

std::uint64_t InputPhase(int j, int phases) {
  // (j + 1/2) / phases and (j + 1/4) / phases are below 1, so the product
  // is below 2^64 and exact. Neither is 0 or 1/2: 2j + 1 is odd where
  // phases is even, and 4j + 1 never equals 2 x phases; the nearest either
  // comes is 1/(4 phases) of a turn.
  const double offset = phases % 2 == 0 ? 0.5 : 0.25;
  return static_cast<std::uint64_t>((j + offset) / phases * 0x1p64);
}

void InputBits(const double (&t)[HalfSamples], double g, int phases, PackedBits* bits) {
  std::uint64_t turn[HalfSamples];
  for (int k = 0; k < HalfSamples; ++k) {
    const double u = g * t[k];
    // u - floor(u) is exact, below 1, and a multiple of 2^-64 unless it is
    // below 2^-11; times 2^64 it is below 2^64 either way.
    turn[k] = static_cast<std::uint64_t>((u - std::floor(u)) * 0x1p64);
  }
  for (int j = 0; j < phases; ++j) {
    const std::uint64_t p = InputPhase(j, phases);
    for (int w = 0; w < PackedWords; ++w) {
      std::uint64_t word = 0;
      for (int i = 0; i < 64; ++i) {
        // 1 when the sum, modulo a turn, lies in (0, 1/2).
        const std::uint64_t x = turn[64 * w + i] + p;
        word = (word << 1) | static_cast<std::uint64_t>(x - 1 < 0x7FFFFFFFFFFFFFFFu);
      }
      bits[j][w] = word;
    }
  }
}

Agreement Agree(const PackedTable& table, const PackedBits& input) {
  int sineDiffer = 0, cosineDiffer = 0;
  for (int w = 0; w < PackedWords; ++w) {
    sineDiffer += PopcountOf(input[w] ^ table.sine[w]);
    cosineDiffer += PopcountOf(input[w] ^ table.cosine[w]);
  }
  return {HalfSamples - 2 * sineDiffer, HalfSamples - 2 * cosineDiffer};
}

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
