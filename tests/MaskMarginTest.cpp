// The fast decision's margin and its limit: samples placed on purpose at
// chosen distances from the threshold edges, samples whose rounding errors
// reach more than half the margin, and periods around and far above the
// fast limit; every mask against the sample-by-sample rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "PlainMask.h"
#include "TestSupport.h"
#include "mask/CreateMask.h"
#include "mask/Phase.h"
#include "mask/SampleTimes.h"

namespace {

// The edges where a sample's bit changes, as turns r in [-1/2, 1/2]: sine
// above the threshold on (a, 1/2 - a), cosine on (-(1/4 - a), 1/4 - a), for
// a = asin(0.009) / 2pi. As doubles they are within 3e-17 of a turn of the
// edges, a hundredth of the smallest margin here.
const double A = std::asin(Precision) / (2 * PI);
const double Edges[4] = {A, 0.5 - A, 0.25 - A, A - 0.25};

// The margin the fast decision keeps, in turns, for a mask whose largest
// frq * t is U (its bound is derived in CreateMask.cpp).
double Margin(double U) { return U * 0x1p-51 + 0x1p-52; }

// x / 2pi - n, with 1/(2pi) as the sum of two doubles: within about
// 2^-100 x of the exact value (n a whole number near x / 2pi).
double TurnsPast(double x, double n) {
  constexpr double Hi = 0x1.45f306dc9c883p-3, Lo = -0x1.6b01ec5417056p-57;
  const double hi = x * Hi;
  return (hi - n) + (std::fma(x, Hi, -hi) + x * Lo);
}

struct Times {
  double t[HalfSamples];
  explicit Times(double period) { SampleTimes(period, t); }
};

// A period whose sample k has frq * t[k] near target (Newton's steps on the
// sample times).
double PeriodFor(unsigned frq, int k, double target) {
  const double f = frq;
  double period = target / (f * k);
  for (int i = 0; i < 4; ++i) period += (target - f * Times(period).t[k]) / (f * k);
  return period;
}

// Whether the mask of frq Hz at period is the sample-by-sample one; stats
// adds up how it was decided.
bool SameAsPlain(unsigned frq, double period, MaskStats& stats) {
  ToneMask fast, plain;
  CreateMask(static_cast<std::uint16_t>(frq), period, fast, &stats);
  CreateMaskPlain(static_cast<std::uint16_t>(frq), period, plain);
  return std::memcmp(fast, plain, sizeof fast) == 0;
}

constexpr int Last = HalfSamples - 1, Middle = HalfSamples / 2;

struct Placed {
  unsigned frq = 0;
  double period = 0;  // 0: none found
  double at = 0;      // the sample's distance from the edge, in margins
};

// A period that puts sample k at c margins below (side -1) or above (side
// 1) edge, for a mask whose U is about U. The reduced turn lies on the
// grid of u's binade (a unit is 0.4 margin at the last sample), and only
// some times are sums of 511 equal periods, so turn counts from U on are
// tried, each with another of the frequencies, until the sample lands
// within 0.2 margin of c.
Placed Place(int k, double U, double edge, int side, double c) {
  const unsigned frqs[] = {1, 7, 1480, 12345, 40000, 60184, 65535};
  const double first = std::floor(std::floor(U) * k / Last);
  for (int j = 0; j < 64; ++j) {
    const unsigned frq = frqs[(j + side + static_cast<int>(c * 10)) % 7];
    const double n = first + j;
    const double period = PeriodFor(frq, k, n + edge + side * c * Margin(U));
    const Times times(period);
    const double u = frq * times.t[k];
    const double at = side * (u - n - edge) / Margin(frq * times.t[Last]);
    if (std::fabs(at - c) <= 0.2) return {frq, period, at};
  }
  return {};
}

// The last or the middle sample put at c margins below or above each edge,
// c from 0.2 (well inside the margin: the exact phase decides) to 1.6 (well
// outside: the fast decision must be right), with U from about 10 to near
// the fast limit.
TEST(MaskMargin, SamplesPlacedFromInsideToOutsideTheMargin) {
  MaskStats stats;
  int inside = 0, outside = 0;
  for (int m = 3; m <= 39; m += 2) {
    for (const int k : {Last, Middle}) {
      for (const double edge : Edges) {
        for (const int side : {-1, 1}) {
          for (int tenths = 2; tenths <= 16; tenths += 2) {
            const Placed p = Place(k, std::ldexp(1.3, m), edge, side, tenths / 10.0);
            if (p.period == 0) continue;
            inside += p.at < 1;
            outside += p.at > 1;
            EXPECT_TRUE(SameAsPlain(p.frq, p.period, stats))
                << p.frq << " Hz, period " << std::hexfloat << p.period << ": sample " << k << " at " << p.at
                << " margins " << (side > 0 ? "above" : "below") << " edge " << edge;
          }
        }
      }
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
  EXPECT_GT(stats.redone, 0u);
  EXPECT_EQ(stats.libmDecided, 0u);
}

// The error the margin covers reaches 0.53 margin where the last sample's u
// lies just above 4/pi times a power of two (its phase just above a power
// of two): u rounded up by half a unit, the phase rounded down by half of
// its own, and PI below pi. In each of these masks the last sample's
// reduced turn lies more than half a margin above an edge and its exact
// turn below it (the first as the margin's review reported it, the others
// found by golden/search_margin_cases.py; each checked here to be so
// still): a margin half as wide, or one taken from the middle sample's u or
// an earlier one, decides it wrongly.
TEST(MaskMargin, ErrorsOfMoreThanHalfTheMarginAreLeftToTheExactPhase) {
  struct Case {
    unsigned frq;
    std::uint64_t period;
  };
  const Case cases[] = {
      {60184, 0x3f765f041312b160ull},  // U 167969: r 0.5038 M above an edge, the exact turn 0.0027 M below it
      {14060, 0x3f67f691a55abfafull},  // U 21016.5: r 0.5182 M above an edge, the exact turn 0.0053 M below it
      { 7260, 0x40372fa679f6475full},  // U 8.60173e+07: r 0.5209 M above an edge, the exact turn 0.0017 M below it
      {36982, 0x3f522502a4203a4bull},  // U 20928.5: r 0.5203 M above an edge, the exact turn 0.0040 M below it
      {23581, 0x3fec8ffe8017cd38ull},  // U 1.07555e+07: r 0.5136 M above an edge, the exact turn 0.0082 M below it
      {10503, 0x400015a19e0cf8a9ull},  // U 1.07908e+07: r 0.5119 M above an edge, the exact turn 0.0022 M below it
      {16354, 0x4014921ad3bbe568ull},  // U 4.29768e+07: r 0.5189 M above an edge, the exact turn 0.0045 M below it
      { 8434, 0x3f63f4da5e8de0e5ull},  // U 10499: r 0.5232 M above an edge, the exact turn 0.0051 M below it
      {45228, 0x3ffe038098aeca47ull},  // U 4.33538e+07: r 0.5144 M above an edge, the exact turn 0.0087 M below it
      {19210, 0x3f9174c8fd0ee1ffull},  // U 167339: r 0.5057 M above an edge, the exact turn 0.0002 M below it
      {56342, 0x3fd801f5b172fdaeull},  // U 1.08e+07: r 0.5115 M above an edge, the exact turn 0.0045 M below it
      { 7579, 0x3f7652066d3512a2ull},  // U 21104.5: r 0.5160 M above an edge, the exact turn 0.0066 M below it
      {21001, 0x3f3ff44788bc8a02ull},  // U 5232.5: r 0.5156 M above an edge, the exact turn 0.0096 M below it
      {54084, 0x3ff8deb27554dfb0ull},  // U 4.2958e+07: r 0.5191 M above an edge, the exact turn 0.0041 M below it
      {49380, 0x3f7b536987baaebdull},  // U 168339: r 0.5027 M above an edge, the exact turn 0.0190 M below it
      {17708, 0x3f92fa5fdbbc9a51ull},  // U 167703: r 0.5046 M above an edge, the exact turn 0.0151 M below it
      {50865, 0x400a6c94bfa38e4full},  // U 8.58521e+07: r 0.5219 M above an edge, the exact turn 0.0027 M below it
  };
  MaskStats stats;
  for (const Case& c : cases) {
    const double period = FromBits(c.period);
    const Times times(period);
    const double u = c.frq * times.t[Last], n = std::nearbyint(u), M = Margin(u);
    const double x = Phase(static_cast<std::uint16_t>(c.frq), times.t[Last]);
    double edge = Edges[0];
    for (const double e : Edges)
      if (std::fabs(u - n - e) < std::fabs(u - n - edge)) edge = e;
    const double fast = (u - n - edge) / M, exact = (TurnsPast(x, n) - edge) / M;
    ASSERT_TRUE(fast > 0.5 && fast < 0.54 && exact < 0)
        << c.frq << " Hz: the last sample's turn " << fast << " margins from the edge, the exact one " << exact;
    EXPECT_TRUE(SameAsPlain(c.frq, period, stats)) << c.frq << " Hz, period " << std::hexfloat << period;
  }
  EXPECT_EQ(stats.libmDecided, 0u);
}

// Periods whose last sample's u lies around the fast limit (2^40) and far
// above it, up to the phases of the longest period the settings accept.
// Above the limit the fast decision would go wrong: once its error (up to
// 0.59 margin) can pass a, the distance of the edges from a half turn (U
// above about 2^42.3), a sample whose turn reduces to just above -1/2 while
// its exact turn lies below 1/2 - a is taken as surely 0; from 2^51 on the
// reduction by rounding fails.
TEST(MaskMargin, LongPeriodsAroundAndAboveTheFastLimit) {
  const double targets[] = {0x1.fffffp39, 0x1p40, 0x1.00001p40, 0x1p41, 0x1p42, 0x1p43, 0x1p44, 0x1p45, 0x1p46,
                            0x1p48,       0x1p51, 0x1p52,       0x1p53, 0x1p60, 0x1p100, 0x1p200, 0x1p300};
  MaskStats stats;
  for (const double U : targets) {
    for (const unsigned frq : {3u, 1480u, 40000u, 65535u}) {
      int differ = 0;
      const double step = std::max(1.0 / 32, U * 0x1p-45);
      for (int j = 0; j < 16; ++j) {
        const double period = PeriodFor(frq, Last, U + j * step);
        if (!SameAsPlain(frq, period, stats) && ++differ <= 3)
          ADD_FAILURE() << frq << " Hz, period " << std::hexfloat << period << " (U near " << U << ")";
      }
    }
  }
  EXPECT_EQ(stats.libmDecided, 0u);
  // The longest period the settings accept.
  for (const unsigned frq : {1u, 65535u})
    EXPECT_TRUE(SameAsPlain(frq, 9.99999999999999985e92, stats)) << frq << " Hz";
}

}  // namespace
