#include "response/Detection.h"

#include <cmath>
#include <cstring>

#include "response/Energy.h"
#include "response/Threshold.h"

namespace {

constexpr int SnrMax = DetectionSnrMax;

// log2 x within 3e-8 for x normal (and below -126 for 0 and subnormals):
// x = 2^e m with m in [sqrt(1/2), sqrt(2)), by integer steps on its bits,
// and ln m = 2 atanh(t), t = (m - 1) / (m + 1), to t^7.
TONETAB_ENERGY_INLINE float Log2Of(float x) {
  constexpr std::uint32_t RootHalf = 0x3F3504F3u;  // the bits of sqrt(1/2)
  const std::int32_t b = static_cast<std::int32_t>(__builtin_bit_cast(std::uint32_t, x) - RootHalf);
  const float e = static_cast<float>(b >> 23);
  const float m = __builtin_bit_cast(float, (static_cast<std::uint32_t>(b) & 0x7FFFFFu) + RootHalf);
  const float t = (m - 1) / (m + 1), t2 = t * t;
  return e + 2.88539008f * t * (1 + t2 * (1.0f / 3 + t2 * (1.0f / 5 + t2 * (1.0f / 7))));
}

// Written once, compiled as many times as there are popcount instructions
// to choose from (the same counts either way).
TONETAB_ENERGY_INLINE void Body(const DetectionSetup& s, NoiseSource& n, long* detected, long* notNearest,
                                DetectionWork& work) {
  float noise[HalfSamples];
  int bucketOf[HalfSamples];  // the first SNR at which sample k has turned (SnrMax + 1: never)
  int sineDelta[HalfSamples];  // what turning does to C_s and C_c
  int cosineDelta[HalfSamples];
  PackedBits turnedAt[DetectionSnrMax + 2];  // the samples that turn at each SNR
  auto& signs = work.signs;
  const int snrs = s.snrCount < SnrMax ? s.snrCount : SnrMax;
  for (long i = 0; i < s.count * snrs; ++i) detected[i] = 0;
  for (int j = 0; j < snrs; ++j) notNearest[j] = 0;
  // Sample k has turned at SNR j when A_j^2 (y - offset)^2 > z^2, that is
  // when log2 q > log2(1 / A_j^2) = -1 - SNR_j / (10 log10 2), q = (y -
  // offset)^2 / z^2.
  const float perBucket = static_cast<float>(-s.snrStep / 3.010299956639812);
  const float atFirst = static_cast<float>(-1 - s.snrFrom / 3.010299956639812);
  const long limit = EnergyLimitOf(s.threshold);
  const float offset = static_cast<float>(s.offset);
  PackedBits base, bits;
  int sineStep[SnrMax + 2], cosineStep[SnrMax + 2];
  const long count = s.count < DetectionTablesMax ? s.count : DetectionTablesMax;
  for (long i = 0; i < count; ++i) {
    for (int k = 0; k < HalfSamples; ++k) {
      const int bit = 63 - k % 64;
      signs[i][0][k] = static_cast<int>((s.tables[i].sine[k / 64] >> bit) & 1) * 2 - 1;
      signs[i][1][k] = static_cast<int>((s.tables[i].cosine[k / 64] >> bit) & 1) * 2 - 1;
    }
  }
  for (long trial = 0; trial < s.trials; ++trial) {
    for (float& z : noise) z = static_cast<float>(NextGaussian(n));
    for (int w = 0; w < PackedWords; ++w) {
      std::uint64_t word = 0;
      for (int i = 0; i < 64; ++i) word = (word << 1) | static_cast<std::uint64_t>(noise[64 * w + i] > 0);
      base[w] = word;
    }
    const long compared = trial % count;
    for (long i = 0; i < count; ++i) {
      const double p = 6.283185307179586 * NextUniform(n);
      const float c = static_cast<float>(std::cos(p)), si = static_cast<float>(std::sin(p));
      const Wave& wave = s.waves[i];
      const PackedTable& table = s.tables[i];
      // The SNR at which each sample turns (in float arithmetic: within
      // 1e-6 dB), as the first SNR of the run at or above it: its bucket.
      const float lastBucket = static_cast<float>(snrs);
      const int* sineSign = signs[i][0];
      const int* cosineSign = signs[i][1];
      for (int k = 0; k < HalfSamples; ++k) {
        const float d = c * wave.sine[k] + si * wave.cosine[k] - offset;
        const float z = noise[k];
        // (A sample with d = 0 never turns: its bucket lies beyond the last.)
        const int turns = (d > 0) ^ (z > 0);
        const float zz = z * z;
        const float q = d * d / (zz > 1e-30f ? zz : 1e-30f);
        float x = (Log2Of(q) - atFirst) / perBucket + 1;
        x = x < 0 ? 0 : x;
        x = x > lastBucket ? lastBucket : x;
        bucketOf[k] = turns * static_cast<int>(x) + (1 - turns) * (SnrMax + 1);
        // Turned, the sample is the sign of d: it agrees with the table's bit or not.
        const int sign = turns * (4 * (d > 0) - 2);
        sineDelta[k] = sign * sineSign[k];
        cosineDelta[k] = sign * cosineSign[k];
      }
      for (int j = 0; j <= SnrMax + 1; ++j) sineStep[j] = cosineStep[j] = 0;
      for (int k = 0; k < HalfSamples; ++k) {
        sineStep[bucketOf[k]] += sineDelta[k];
        cosineStep[bucketOf[k]] += cosineDelta[k];
      }
      const Agreement start = AgreeOf(table, base);
      int sine = start.sine, cosine = start.cosine;
      for (int j = 0; j < snrs; ++j) {
        sine += sineStep[j];
        cosine += cosineStep[j];
        const long own = static_cast<long>(sine) * sine + static_cast<long>(cosine) * cosine;
        detected[i * snrs + j] += own > limit;
      }
      if (!s.compareTables || i != compared) continue;
      // The same input against every table, SNR by SNR.
      for (int j = 0; j <= SnrMax + 1; ++j) {
        for (std::uint64_t& w : turnedAt[j]) w = 0;
      }
      for (int k = 0; k < HalfSamples; ++k) turnedAt[bucketOf[k]][k / 64] |= std::uint64_t{1} << (63 - k % 64);
      std::memcpy(bits, base, sizeof bits);
      for (int j = 0; j < snrs; ++j) {
        for (int w = 0; w < PackedWords; ++w) bits[w] ^= turnedAt[j][w];
        const long own = EnergyOf(table, bits);
        for (long u = 0; u < count; ++u) {
          if (u != i && EnergyOf(s.tables[u], bits) > own) {
            ++notNearest[j];
            break;
          }
        }
      }
    }
  }
}

void Portable(const DetectionSetup& s, NoiseSource& n, long* detected, long* notNearest, DetectionWork& w) {
  Body(s, n, detected, notNearest, w);
}

#if defined(__GNUC__) && defined(__x86_64__)
// (AVX2 without FMA: the same float operations, eight at a time.)
__attribute__((target("avx2,popcnt"))) void WithAvx2(const DetectionSetup& s, NoiseSource& n, long* detected,
                                                     long* notNearest, DetectionWork& w) {
  Body(s, n, detected, notNearest, w);
}

__attribute__((target("popcnt"))) void WithPopcnt(const DetectionSetup& s, NoiseSource& n, long* detected,
                                                  long* notNearest, DetectionWork& w) {
  Body(s, n, detected, notNearest, w);
}
#endif

}  // namespace

void SimulateDetection(const DetectionSetup& s, NoiseSource& n, long* detected, long* notNearest, DetectionWork& w) {
#if defined(__GNUC__) && defined(__x86_64__)
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) {
    WithAvx2(s, n, detected, notNearest, w);
    return;
  }
  if (__builtin_cpu_supports("popcnt")) {
    WithPopcnt(s, n, detected, notNearest, w);
    return;
  }
#endif
  Portable(s, n, detected, notNearest, w);
}
