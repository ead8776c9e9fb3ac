// The fast masks against the sample-by-sample computation: the same bytes at
// every frequency and many periods, the exact redo exercised, and libm never
// needed to decide a sample.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PlainMask.h"
#include "mask/CreateMask.h"
#include "mask/Extended.h"
#include "mask/Phase.h"

namespace {

// Compares every frequency from first to 65535 in steps of stride; answers
// the number of masks that differ, naming the first few, and adds up how
// the fast masks were decided.
int Differences(double period, unsigned first, unsigned stride, MaskStats& stats) {
  int differ = 0;
  for (unsigned f = first; f <= 65535; f += stride) {
    ToneMask fast, plain;
    CreateMask(static_cast<std::uint16_t>(f), period, fast, &stats);
    CreateMaskPlain(static_cast<std::uint16_t>(f), period, plain);
    if (std::memcmp(fast, plain, sizeof fast) != 0 && ++differ <= 5)
      ADD_FAILURE() << f << " Hz at period " << period << " differs";
  }
  return differ;
}

// The common periods and two on no decimal grid, at every frequency.
TEST(MaskEquivalence, EveryFrequencyAtCommonPeriodsAndOffAnyGrid) {
  for (double period : {0.0001, 0.000125, 0.00005, 1.0 / 44100, 1.0 / 48000, 1.0 / 7919.3, std::sqrt(2.0) * 1e-4}) {
    MaskStats stats;
    EXPECT_EQ(Differences(period, 0, 1, stats), 0) << "period " << period;
    EXPECT_EQ(stats.libmDecided, 0u) << "period " << period;
  }
}

#if TONETAB_HAS_X87
// Every phase of the same sweeps, x87 against integer arithmetic.
TEST(MaskEquivalence, X87AndIntegerPhasesAgreeAtEveryFrequency) {
  for (double period : {0.0001, 0.000125, 1.0 / 48000, 1.0 / 7919.3, std::sqrt(2.0) * 1e-4}) {
    int differ = 0;
    for (unsigned f = 0; f <= 65535; ++f) {
      double t = 0;
      for (int k = 0; k < 512; ++k, t = t + period) {
        const std::uint16_t frq = static_cast<std::uint16_t>(f);
        if (NativePhase(frq, t) != ExtendedPhase(frq, t) && ++differ <= 5)
          ADD_FAILURE() << f << " Hz, sample " << k << ", period " << period;
      }
    }
    EXPECT_EQ(differ, 0) << "period " << period;
  }
}
#endif

// Long periods give phases the fast decision cannot take (decided from the
// exact phase, some or all of them); the first four lie on no decimal grid
// that would put every sample on a multiple of 2pi/100, as 0.01, 0.3 and
// 1 s do. Periods of a fraction of a microsecond and subnormal ones give
// tiny phases.
TEST(MaskEquivalence, LongAndTinyPeriods) {
  struct Case {
    double period;
    bool redoes;  // whether the exact redo must be taken
  };
  const Case cases[] = {{123.456789, true}, {10000.1234567, true}, {98765.4321, true}, {3.21e7, true},
                        {0.01, false},      {0.3, false},          {1.0, false},        {1e-7, false},
                        {3e-9, false},      {5e-324, false},       {1e-300, false}};
  for (const Case& c : cases) {
    MaskStats stats;
    EXPECT_EQ(Differences(c.period, 1, 61, stats), 0) << "period " << c.period;
    EXPECT_EQ(stats.libmDecided, 0u) << "period " << c.period;
    if (c.redoes) EXPECT_GT(stats.redone, 0u) << "period " << c.period;
  }
}

// Samples that fall right on an edge where the sine or cosine crosses the
// threshold: the period is chosen so that sample k of frq Hz has the phase of
// the edge, give or take rounding, which leaves the bit to the last digits
// of sin or cos.
TEST(MaskEquivalence, SamplesOnTheThresholdEdges) {
  const double pi = 3.141592653589793;
  const double a = std::asin(0.009);
  const double edges[] = {a, pi - a, pi / 2 - a, 3 * pi / 2 + a, 2 * pi + a, 7 * pi - a, 41 * pi / 2 - a};
  MaskStats stats;
  for (double edge : edges) {
    for (unsigned frq = 1; frq <= 400; frq += 3) {
      for (int k : {1, 7, 300, 511}) {
        const double period = edge / (2 * pi * frq * k);
        ToneMask fast, plain;
        CreateMask(static_cast<std::uint16_t>(frq), period, fast, &stats);
        CreateMaskPlain(static_cast<std::uint16_t>(frq), period, plain);
        EXPECT_EQ(std::memcmp(fast, plain, sizeof fast), 0) << frq << " Hz, sample " << k << ", edge " << edge;
      }
    }
  }
  EXPECT_GT(stats.redone, 0u);
  EXPECT_EQ(stats.libmDecided, 0u);
}

}  // namespace
