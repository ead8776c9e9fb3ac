// The fast masks against the sample-by-sample computation: the same bytes at
// every frequency and several periods.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mask/CreateMask.h"
#include "PlainMask.h"

namespace {

// Compares every frequency from first to 65535 in steps of stride; answers
// the number of masks that differ, naming the first few.
int Differences(double period, unsigned first, unsigned stride) {
  int differ = 0;
  for (unsigned f = first; f <= 65535; f += stride) {
    ToneMask fast, plain;
    CreateMaskAt(static_cast<std::uint16_t>(f), period, fast);
    CreateMaskPlain(static_cast<std::uint16_t>(f), period, plain);
    if (std::memcmp(fast, plain, sizeof fast) != 0 && ++differ <= 5)
      ADD_FAILURE() << f << " Hz at period " << period << " differs";
  }
  return differ;
}

TEST(MaskEquivalence, EveryFrequencyAtCommonPeriods) {
  for (double period : {0.0001, 0.000125, 0.00005, 1.0 / 44100})
    EXPECT_EQ(Differences(period, 0, 1), 0) << "period " << period;
}

// Long periods give phases the reduction does not take (decided by libm for
// every sample); periods of a fraction of a microsecond give tiny phases.
TEST(MaskEquivalence, LongAndTinyPeriods) {
  for (double period : {0.01, 0.3, 1.0, 1e-7, 3e-9})
    EXPECT_EQ(Differences(period, 1, 61), 0) << "period " << period;
}

// Periods on no decimal grid spread the phases densely.
TEST(MaskEquivalence, PeriodsOffAnyGrid) {
  for (double period : {1.0 / 7919.3, std::sqrt(2.0) * 1e-4})
    EXPECT_EQ(Differences(period, 1, 1), 0) << "period " << period;
}

// Samples that fall right on an edge where the sine or cosine crosses the
// threshold: the period is chosen so that sample k of frq Hz has the phase of
// the edge, give or take rounding, which leaves the bit to the last digits
// of sin or cos.
TEST(MaskEquivalence, SamplesOnTheThresholdEdges) {
  const double pi = 3.141592653589793;
  const double a = std::asin(0.009);
  const double edges[] = {a, pi - a, pi / 2 - a, 3 * pi / 2 + a, 2 * pi + a, 7 * pi - a, 41 * pi / 2 - a};
  for (double edge : edges) {
    for (unsigned frq = 1; frq <= 400; frq += 3) {
      for (int k : {1, 7, 300, 511}) {
        const double period = edge / (2 * pi * frq * k);
        ToneMask fast, plain;
        CreateMaskAt(static_cast<std::uint16_t>(frq), period, fast);
        CreateMaskPlain(static_cast<std::uint16_t>(frq), period, plain);
        EXPECT_EQ(std::memcmp(fast, plain, sizeof fast), 0) << frq << " Hz, sample " << k << ", edge " << edge;
      }
    }
  }
}

}  // namespace
