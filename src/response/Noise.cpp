/*
 * Produces repeatable random words and Gaussian numbers, and finds the detector's false-alarm
 * threshold by simulation. SimulateThreshold uses random words directly as input bits, bins the
 * exact integer energies in a histogram and reads theta off its upper tail. A NoiseSource must be
 * seeded before use, and each draw advances it, so the order of draws decides the results. The
 * histogram is static: simulations must not overlap.
 */
#include "response/Noise.h"

#include <cmath>

#include "Limits.h"
#include "response/Energy.h"

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// C_s^2 + C_c^2 of even counts is 4 (m_s^2 + m_c^2), at most 2 x 512^2.
constexpr long EnergySteps = 2L * HalfSamples * HalfSamples / 4 + 1;
// One bin for each energy / 4, so nothing is rounded: counts of 512 and 0 give 262144, bin 65536.
long histogram[EnergySteps];

// The least energy step e that at most fraction of total responses exceed.
long Quantile(long total, double fraction) {
  // For 1048576 responses and a fraction of 0.01, at most 10485 may lie above the bin returned.
  const double allowed = std::floor(fraction * static_cast<double>(total));
  double above = static_cast<double>(total);
  for (long e = 0; e < EnergySteps; ++e) {
    above -= static_cast<double>(histogram[e]);
    if (above <= allowed) return e;
  }
  return EnergySteps - 1;
}

double ThetaOf(long step) { return std::sqrt(4.0 * static_cast<double>(step)) / HalfSamples; }

long EnergyPortable(const PackedTable& table, const PackedBits& input) { return EnergyOf(table, input); }

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("popcnt"))) long EnergyPopcnt(const PackedTable& table, const PackedBits& input) {
  // Inlined here, EnergyOf is compiled with the popcnt instruction, which is why EnergyFast asks
  // the processor first.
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
  // Successive words differ, so the state cannot be all zero, which the generator would never
  // leave.
  for (std::uint64_t& w : n.s) w = SplitMix(x);
  n.spare = 0;
  n.hasSpare = false;
}

std::uint64_t NextWord(NoiseSource& n) {
  std::uint64_t* s = n.s;
  // The result and t both need s[1] as it was before the mixing.
  const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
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
  // The added 1 keeps u above 0, where the logarithm would be infinite.
  const double u = static_cast<double>((NextWord(n) >> 11) + 1) * 0x1p-53;
  const double v = NextUniform(n);
  const double r = std::sqrt(-2 * std::log(u));
  const double a = 6.283185307179586 * v;
  n.spare = r * std::sin(a);
  n.hasSpare = true;
  return r * std::cos(a);
}

double RayleighThreshold(double pfa) { return std::sqrt(-2 * std::log(pfa) / HalfSamples); }

Estimate EstimateOf(long hits, long trials) {
  if (trials <= 0) return {0, 0, 1};
  const double z = 1.959963984540054, n = static_cast<double>(trials);
  const double p = static_cast<double>(hits) / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  // Zero hits in 100 trials still give an upper end of about 0.037.
  const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  return {p, std::fmax(0, centre - half), std::fmin(1, centre + half)};
}

NoiseThreshold SimulateThreshold(const PackedTable* tables, long count, double pfa, long trials, NoiseSource& n) {
  constexpr long Taking = 64;
  const long taking = count < Taking ? count : Taking;
  for (long& h : histogram) h = 0;
  NoiseThreshold out{};
  out.rayleigh = RayleighThreshold(pfa);
  const double limit = std::pow(out.rayleigh * HalfSamples, 2);
  long exceeded = 0;
  PackedBits bits;
  // At least ThresholdResponses responses, however few the trials.
  const long rounds = trials * taking >= ThresholdResponses ? trials : (ThresholdResponses + taking - 1) / taking;
  for (long trial = 0; trial < rounds; ++trial) {
    for (std::uint64_t& w : bits) w = NextWord(n);
    for (long k = 0; k < taking; ++k) {
      // Of 1000 tables it takes 0, 15, 31 and so on to 999. A single table uses k itself, as
      // taking - 1 would be a division by 0.
      const long i = taking == count ? k : k * (count - 1) / (taking - 1);
      const long energy = EnergyFast(tables[i], bits);
      ++histogram[energy / 4];
      exceeded += static_cast<double>(energy) > limit;
    }
  }
  const long total = rounds * taking;
  out.responses = total;
  const double spread = 1.959963984540054 * std::sqrt(pfa * (1 - pfa) / static_cast<double>(total));
  out.theta = ThetaOf(Quantile(total, pfa));
  // Allowing more responses above theta lowers it, so the larger fraction gives the low end.
  out.low = ThetaOf(Quantile(total, pfa + spread));
  out.high = ThetaOf(Quantile(total, std::fmax(0, pfa - spread)));
  out.exceed = EstimateOf(exceeded, total);
  return out;
}
