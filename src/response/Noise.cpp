/*
 * Turns a seed into words, uniform and Gaussian numbers, turns hit counts into intervals, and
 * picks the popcount version for the energy. SeedNoise comes before the first draw. Draws share
 * one NoiseSource and change it, so the order of calls decides the numbers.
 */
#include "response/Noise.h"

#include <cmath>

#include "response/Energy.h"

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

long EnergyPortable(const PackedTable& table, const PackedBits& input) { return EnergyOf(table, input); }

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("popcnt"))) long EnergyPopcnt(const PackedTable& table, const PackedBits& input) {
  return EnergyOf(table, input);
}
#endif

}  // namespace

long EnergyFast(const PackedTable& table, const PackedBits& input) {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool popcnt = __builtin_cpu_supports("popcnt");
  if (popcnt) return EnergyPopcnt(table, input);
#endif
  return EnergyPortable(table, input);
}

void SeedNoise(NoiseSource& n, std::uint64_t seed) {
  std::uint64_t x = seed;
  for (std::uint64_t& w : n.s) w = SplitMix(x);
  // A spare kept from before would come out as the new seed's first Gaussian number.
  n.spare = 0;
  n.hasSpare = false;
}

std::uint64_t NextWord(NoiseSource& n) {
  std::uint64_t* s = n.s;
  const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] changes; the xors keep their order because later ones read words already
  // updated.
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

double NextUniform(NoiseSource& n) { return static_cast<double>(NextWord(n) >> 11) * 0x1p-53; }

double NextGaussian(NoiseSource& n) {
  if (n.hasSpare) {
    n.hasSpare = false;
    return n.spare;
  }
  // Adding 1 makes u at least 2^-53, so the log stays finite.
  const double u = static_cast<double>((NextWord(n) >> 11) + 1) * 0x1p-53;
  const double v = NextUniform(n);
  const double r = std::sqrt(-2 * std::log(u));
  const double a = 6.283185307179586 * v;
  n.spare = r * std::sin(a);
  n.hasSpare = true;
  return r * std::cos(a);
}

Estimate EstimateOf(long hits, long trials) {
  if (trials <= 0) return {0, 0, 1};
  const double z = 1.959963984540054, n = static_cast<double>(trials);
  const double p = static_cast<double>(hits) / n;
  // For 0 hits in 100 trials, centre and half are both about 0.0185, so the interval runs from 0
  // to about 0.037.
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  return {p, std::fmax(0, centre - half), std::fmin(1, centre + half)};
}
