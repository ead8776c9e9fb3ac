// The sample times and the fast decision: each shortcut against the plain
// computation it replaces.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "TestSupport.h"
#include "mask/ClassifyVersions.h"
#include "mask/SampleTimes.h"

namespace {

// Periods of every magnitude, subnormal ones, and periods with few
// significant bits, which make the rounding of some sums a tie.
TEST(SampleTimes, TheRepeatedDoubleSumsBitForBit) {
  std::mt19937_64 random(1480);
  int differ = 0;
  for (int i = 0; i < 400000; ++i) {
    std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
    if (i % 3 == 1) bits &= ~((std::uint64_t{1} << (random() % 53)) - 1);  // few significant bits
    if (i % 7 == 2) bits &= 0x000FFFFFFFFFFFFFull;                         // subnormal
    const double period = FromBits(bits);
    if (!(period < 1e300)) continue;
    double fast[HalfSamples];
    SampleTimes(period, fast);
    double currentTime = 0;
    for (int k = 0; k < HalfSamples; ++k) {
      if (std::memcmp(&fast[k], &currentTime, sizeof currentTime) != 0) {
        if (++differ <= 5) ADD_FAILURE() << std::hexfloat << "period " << period << ", sample " << k;
        break;
      }
      currentTime = currentTime + period;
    }
  }
  EXPECT_EQ(differ, 0);
  for (double period : {0.0001, 0.000125, 1.0 / 48000, 0.5, 3.0, 0x1p-1074, 0.0}) {
    double fast[HalfSamples];
    SampleTimes(period, fast);
    double currentTime = 0;
    for (int k = 0; k < HalfSamples; ++k, currentTime = currentTime + period)
      ASSERT_EQ(fast[k], currentTime) << "period " << period << ", sample " << k;
  }
}

#if TONETAB_X86_VECTORS
// The vector versions give the portable version's bits and unsure samples.
TEST(Classify, EveryVersionGivesTheSameBytes) {
  int differ = 0;
  for (double period : {0.0001, 1.0 / 48000, 123.456789, 1.0 / 7919.3}) {
    double t[HalfSamples];
    SampleTimes(period, t);
    for (unsigned f = 0; f <= 65535; f += 7) {
      // A margin wide enough that some samples are unsure.
      const double M = 1e-4;
      ToneMask want, got;
      std::uint8_t wantUnsure[HalfMaskSize], gotUnsure[HalfMaskSize];
      const bool wantAny = ClassifyPortable(t, f, M, want, wantUnsure);
      const bool sseAny = ClassifySse2(t, f, M, got, gotUnsure);
      if ((sseAny != wantAny || std::memcmp(got, want, sizeof got) != 0 ||
           std::memcmp(gotUnsure, wantUnsure, sizeof gotUnsure) != 0) &&
          ++differ <= 5)
        ADD_FAILURE() << "SSE2: " << f << " Hz, period " << period;
      if (!CpuHasAvx2()) continue;
      const bool avxAny = ClassifyAvx2(t, f, M, got, gotUnsure);
      if ((avxAny != wantAny || std::memcmp(got, want, sizeof got) != 0 ||
           std::memcmp(gotUnsure, wantUnsure, sizeof gotUnsure) != 0) &&
          ++differ <= 5)
        ADD_FAILURE() << "AVX2: " << f << " Hz, period " << period;
    }
  }
  EXPECT_EQ(differ, 0);
}
#endif

}  // namespace
