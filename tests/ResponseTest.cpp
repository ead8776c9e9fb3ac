// The detector's numbers against what is known of them: the counts of a
// case small enough to count by hand, the input bits against the sine they
// stand for, and, over a few whole sets, the shape of the response: largest
// at the table's own tone, symmetric about it, nulls 1/(512 period) away,
// the same at g and at 1/period - g.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "Limits.h"
#include "PackedTables.h"
#include "mask/CreateMask.h"
#include "response/DetectorSteps.h"
#include "response/LobeFigures.h"
#include "response/ResponseSweep.h"

namespace {

// One input sample's bit flipped moves C_s and C_c by 2 each, so R by at
// most sqrt(8) / 512.
const double OneSample = std::sqrt(8.0) / 512;

// The responses to one input frequency.
std::vector<ResponsePoint> At(const std::vector<PackedTable>& tables, double period, double g, int phases) {
  std::vector<ResponsePoint> r(tables.size());
  ResponseSweep(tables.data(), static_cast<long>(tables.size()), period, InputGrid{g, 1, 1}, phases, r.data());
  return r;
}

TEST(Detector, HandCountedTinyCase) {
  // 2500 Hz at 0.0001 s is a quarter turn a sample: sin(2 pi k / 4) lies
  // above 0.009 only at k = 1 (mod 4), cos only at k = 0, so the sine
  // bytes are 0100 0100 and the cosine bytes 1000 1000.
  ToneMask mask;
  CreateMask(2500, 0.0001, mask);
  for (int b = 0; b < HalfMaskSize; ++b) {
    ASSERT_EQ(mask[b], 0x44) << b;
    ASSERT_EQ(mask[HalfMaskSize + b], 0x88) << b;
  }
  PackedTable table;
  PackTable(mask, table);

  // An input of 2500 Hz at the 4 phases (2j + 1)/8 of a turn: sample k at
  // k/4 + (2j + 1)/8 turns, 1 in the first half of the turn.
  //   j = 0 (1/8): 1/8 3/8 5/8 7/8 -> 1100    j = 1 (3/8): 3/8 5/8 7/8 1/8 -> 1001
  //   j = 2 (5/8): 5/8 7/8 1/8 3/8 -> 0011    j = 3 (7/8): 7/8 1/8 3/8 5/8 -> 0110
  const std::uint8_t pattern[4] = {0xCC, 0x99, 0x33, 0x66};
  // Agreeing samples of every 4: with 0100 and with 1000
  //   1100: 3 and 3    1001: 1 and 3    0011: 1 and 1    0110: 3 and 1
  // so C = 2 * (128 * agreeing) - 512 = +256 for 3, -256 for 1.
  const Agreement counted[4] = {{256, 256}, {-256, 256}, {-256, -256}, {256, -256}};
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  PackedBits bits[4];
  InputBits(t, 2500, 4, bits);
  for (int j = 0; j < 4; ++j) {
    for (int w = 0; w < PackedWords; ++w) EXPECT_EQ(bits[j][w], 0x0101010101010101u * pattern[j]) << j;
    const Agreement a = Agree(table, bits[j]);
    EXPECT_EQ(a.sine, counted[j].sine) << j;
    EXPECT_EQ(a.cosine, counted[j].cosine) << j;
  }
  // Every phase: sqrt(256^2 + 256^2) / 512 = sqrt(1/2).
  const ResponsePoint r = At({table}, 0.0001, 2500, 4)[0];
  EXPECT_FLOAT_EQ(r.mean, std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(r.min, std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(r.max, std::sqrt(0.5f));

  // A few samples by hand: against a table of sine bits all 0 and cosine
  // bits all 1, an input with 3 ones agrees with 509 sine bits and 3 cosine
  // bits: C_s = 2 * 509 - 512 = 506, C_c = 2 * 3 - 512 = -506.
  PackedTable flat{};
  for (auto& w : flat.cosine) w = ~std::uint64_t{0};
  PackedBits few{};
  few[0] = std::uint64_t{1} << 63;  // sample 0
  few[3] = 0x3;                     // samples 254 and 255
  const Agreement a = Agree(flat, few);
  EXPECT_EQ(a.sine, 506);
  EXPECT_EQ(a.cosine, -506);
  EXPECT_DOUBLE_EQ(ResponseOf(a), 506 * std::sqrt(2.0) / 512);
}

// b_k is 1 exactly where sin(2 pi g t_k + p_j) > 0, in the mask's bit order.
TEST(Detector, InputBitsAreWhereTheSineIsPositive) {
  const double periods[] = {0.0001, 0.000125, 1.0 / 44100, 0.001};
  std::uint64_t seed = 12345;
  const auto next = [&seed]() {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(seed >> 11) * 0x1p-53;
  };
  for (double period : periods) {
    double t[HalfSamples];
    SampleTimes(period, t);
    for (int trial = 0; trial < 40; ++trial) {
      const double g = next() * 20000;
      const int phases = trial % 3 == 0 ? 64 : trial % 3 == 1 ? 3 : 1;
      PackedBits bits[ResponsePhasesMax];
      InputBits(t, g, phases, bits);
      for (int j = 0; j < phases; ++j) {
        for (int k = 0; k < HalfSamples; ++k) {
          const long double phase = 2 * 3.14159265358979323846264338327950288L *
                                    (static_cast<long double>(g) * t[k] + (j + (phases % 2 == 0 ? 0.5L : 0.25L)) / phases);
          const long double s = std::sin(phase);
          if (std::fabs(s) < 1e-9L) continue;  // too close to a crossing to tell here
          const bool bit = (bits[j][k / 64] >> (63 - k % 64)) & 1;
          ASSERT_EQ(bit, s > 0) << "period " << period << ", g " << g << ", phase " << j << ", sample " << k;
        }
      }
    }
  }
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;

// b_k of a whole number of Hz g at phase j of phases, in exact integer
// arithmetic: t_k = m 2^e, p_j = q / d (q = 4j + 2 or 4j + 1, d = 4
// phases), so the phase in turns times d 2^-e is N = d g m + q 2^-e, and
// b_k = 1 when N modulo M = d 2^-e lies in (0, M / 2).
bool ExactBit(std::uint64_t g, double t, int j, int phases) {
  if (t == 0) return 4 * j + (phases % 2 == 0 ? 2 : 1) < 2 * phases;
  int e = 0;
  const double f = std::frexp(t, &e);  // t = f 2^e, f in [1/2, 1)
  const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  const int shift = 53 - e;  // t = m 2^-shift
  const Wide d = 4 * static_cast<Wide>(phases), q = 4 * static_cast<Wide>(j) + (phases % 2 == 0 ? 2 : 1);
  const Wide M = d << shift;
  const Wide n = (d * g * m + (q << shift)) % M;
  return n > 0 && n < M / 2;
}

// Inputs whose samples repeat after a few put samples within rounding of a
// crossing (1500 Hz at 0.0001 s: every 20th sample, at any phase a
// multiple of 1/20 turn away): the bits are the exact ones, at every count
// of phases.
TEST(Detector, BitsBesideAZeroCrossingAreTheExactOnes) {
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  for (std::uint64_t g : {1500u, 1250u, 2500u, 5000u, 1477u, 625u}) {
    for (int phases : {1, 2, 3, 4, 5, 20, 64}) {
      PackedBits bits[ResponsePhasesMax];
      InputBits(t, static_cast<double>(g), phases, bits);
      for (int j = 0; j < phases; ++j) {
        for (int k = 0; k < HalfSamples; ++k) {
          ASSERT_EQ(((bits[j][k / 64] >> (63 - k % 64)) & 1) != 0, ExactBit(g, t[k], j, phases))
              << g << " Hz, " << phases << " phases, phase " << j << ", sample " << k;
        }
      }
    }
  }
}

TEST(Detector, TheOnePhaseCellOfTable1514At1500Hz) {
  // An independent model in exact rational arithmetic gives 0.326119 (the
  // product rounded to a double first gave 0.331640).
  const std::vector<PackedTable> table = TablesOf(0.0001, 1514, 1514, 1);
  const std::vector<ResponsePoint> r = At(table, 0.0001, 1500, 1);
  EXPECT_NEAR(r[0].mean, 0.326119, 1e-6);
  EXPECT_EQ(r[0].min, r[0].mean);
}
#endif

// Sample 0 lies at the input phase itself: for every count of phases, odd
// or even, every phase keeps it off a zero crossing (sin p_j far from 0),
// and its bit is where sin p_j > 0.
TEST(Detector, SampleZeroIsNeverOnACrossing) {
  const long double pi = 3.14159265358979323846264338327950288L;
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  for (int phases = 1; phases <= ResponsePhasesMax; ++phases) {
    PackedBits bits[ResponsePhasesMax];
    InputBits(t, 0, phases, bits);
    // The phases spread evenly over the turn: none nearer a crossing than
    // a quarter of their spacing.
    const long double least = std::sin(2 * pi / (4 * phases)) * (1 - 1e-12L);
    for (int j = 0; j < phases; ++j) {
      const long double p = 2 * pi * (static_cast<long double>(InputPhase(j, phases)) * 0x1p-64L);
      EXPECT_GE(std::fabs(std::sin(p)), least) << phases << " phases, phase " << j;
      EXPECT_EQ((bits[j][0] >> 63) & 1, std::sin(p) > 0 ? 1u : 0u) << phases << " phases, phase " << j;
    }
  }
}

// The mean, least and largest R over the phases are those of the counts.
TEST(Detector, ResponseIsOverThePhasesOfTheCounts) {
  const std::vector<PackedTable> tables = TablesOf(0.0001, 1480, 1550, 7);
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  const double inputs[] = {0, 1480, 1503.25, 1549.9, 5000, 9999.5};
  for (double g : inputs) {
    PackedBits bits[ResponsePhasesMax];
    InputBits(t, g, 64, bits);
    const std::vector<ResponsePoint> got = At(tables, 0.0001, g, 64);
    for (std::size_t i = 0; i < tables.size(); ++i) {
      double sum = 0, least = 10, most = -1;
      for (int j = 0; j < 64; ++j) {
        const double r = ResponseOf(Agree(tables[i], bits[j]));
        sum += r;
        least = std::fmin(least, r);
        most = std::fmax(most, r);
      }
      EXPECT_NEAR(got[i].mean, sum / 64, 1e-6) << g;
      EXPECT_FLOAT_EQ(got[i].min, static_cast<float>(least)) << g;
      EXPECT_FLOAT_EQ(got[i].max, static_cast<float>(most)) << g;
    }
  }
}

// A few sets, each swept over the tones around it.
struct SetCase {
  const char* name;
  double period;
  int beg, end, step;
  double inputStep;  // divides 1 Hz, so the tables' own tones are inputs
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

const SetCase Sets[] = {
    {"Default", 0.0001, 1480, 1550, 1, 1},
    {"EightKilohertz", 0.000125, 1000, 2000, 50, 0.5},
    {"Slow", 0.001, 100, 300, 10, 0.1},
};

class ResponseOfSets : public testing::TestWithParam<SetCase> {
 protected:
  void SetUp() override {
    const SetCase& c = GetParam();
    lobe = 1 / (512 * c.period);
    tables = TablesOf(c.period, c.beg, c.end, c.step);
    grid.step = c.inputStep;
    grid.from = std::floor(c.beg - 3 * lobe);
    grid.count = static_cast<long>(std::ceil((c.end + 3 * lobe - grid.from) / grid.step)) + 1;
    points.resize(tables.size() * static_cast<std::size_t>(grid.count));
    ResponseSweep(tables.data(), static_cast<long>(tables.size()), c.period, grid, 64, points.data());
  }
  double Frequency(std::size_t table) const { return GetParam().beg + static_cast<double>(table) * GetParam().step; }
  const ResponsePoint* Row(std::size_t table) const { return points.data() + table * grid.count; }
  long IndexOf(double g) const { return std::lround((g - grid.from) / grid.step); }

  double lobe = 0;
  std::vector<PackedTable> tables;
  InputGrid grid;
  std::vector<ResponsePoint> points;
};

TEST_P(ResponseOfSets, LargestAtTheTablesOwnTone) {
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const ResponsePoint* row = Row(i);
    long best = 0;
    for (long k = 0; k < grid.count; ++k) best = row[k].mean > row[best].mean ? k : best;
    EXPECT_LE(std::fabs(InputAt(grid, best) - Frequency(i)), grid.step * 1.000001)
        << "table " << Frequency(i) << " Hz peaks at " << InputAt(grid, best) << " Hz";
  }
}

// Each table's curve is ragged from its one-bit samples (an RMS difference
// of R(f + d) and R(f - d) up to 0.05 in these sets, the most beside 1500 Hz
// at 10 kHz, 3/20 of the rate, where the input repeats every 20 samples),
// but a lobe shifted or skewed moves every table the same way: the mean over
// the set's tables is symmetric within 0.01.
TEST_P(ResponseOfSets, SymmetricAboutTheTone) {
  const long reach = static_cast<long>(2.9 * lobe / grid.step);
  std::vector<double> mean(static_cast<std::size_t>(reach) + 1, 0);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const ResponsePoint* row = Row(i);
    const long c = IndexOf(Frequency(i));
    double squares = 0;
    for (long d = 0; d <= reach; ++d) {
      const double asymmetry = row[c + d].mean - row[c - d].mean;
      mean[static_cast<std::size_t>(d)] += asymmetry / static_cast<double>(tables.size());
      squares += asymmetry * asymmetry;
    }
    EXPECT_LE(std::sqrt(squares / static_cast<double>(reach + 1)), 0.06) << "table " << Frequency(i);
  }
  for (long d = 0; d <= reach; ++d)
    EXPECT_LE(std::fabs(mean[static_cast<std::size_t>(d)]), 0.01) << "at f +- " << d * grid.step << " Hz";
}

TEST_P(ResponseOfSets, MainLobeNullsNearOneOver512Periods) {
  for (std::size_t i = 0; i < tables.size(); ++i) {
    LobeFigures l;
    FindLobes(Frequency(i), GetParam().period, grid, Row(i), l);
    ASSERT_TRUE(l.nullLowFound && l.nullHighFound) << "table " << Frequency(i);
    EXPECT_NEAR(InputAt(grid, l.nullLowIndex), Frequency(i) - lobe, 0.1 * lobe) << "table " << Frequency(i);
    EXPECT_NEAR(InputAt(grid, l.nullHighIndex), Frequency(i) + lobe, 0.1 * lobe) << "table " << Frequency(i);
  }
}

// sin(2 pi (1/period - g) k period + p) = -sin(2 pi g k period - p): the
// input bits are the complement of those of g at -p, which the phases also
// hold, and complementing flips the sign of both counts. The sample times
// are sums, not exact multiples of the period, so a sample within rounding
// of a zero crossing may differ: by one sample's worth at most.
TEST_P(ResponseOfSets, SameAtTheAliasOfTheInput) {
  const double rate = 1 / GetParam().period;
  for (long k = 0; k < grid.count; k += 7) {
    const double g = InputAt(grid, k) + 0.37;
    const std::vector<ResponsePoint> direct = At(tables, GetParam().period, g, 64);
    const std::vector<ResponsePoint> alias = At(tables, GetParam().period, rate - g, 64);
    for (std::size_t i = 0; i < tables.size(); ++i) {
      EXPECT_NEAR(direct[i].mean, alias[i].mean, OneSample) << "table " << Frequency(i) << ", " << g << " Hz";
      EXPECT_NEAR(direct[i].min, alias[i].min, OneSample) << "table " << Frequency(i) << ", " << g << " Hz";
      EXPECT_NEAR(direct[i].max, alias[i].max, OneSample) << "table " << Frequency(i) << ", " << g << " Hz";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, ResponseOfSets, testing::ValuesIn(Sets),
                         [](const testing::TestParamInfo<SetCase>& info) { return info.param.name; });

}  // namespace
