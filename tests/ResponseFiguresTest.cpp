// What the response program reads off the curves (main lobe, side lobes,
// tables that cannot be told apart) and the rules of its input range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PackedTables.h"
#include "mask/CreateMask.h"
#include "response/InputRange.h"
#include "response/LobeFigures.h"
#include "response/TellApart.h"

namespace {

const double Pi = 3.14159265358979323846;

// |sin(pi x) / (pi x)|: the response of an ideal correlator over a window,
// x in units of 1/window.
double Sinc(double x) { return x == 0 ? 1 : std::fabs(std::sin(Pi * x) / (Pi * x)); }

// A made-up curve: 0.8 sinc((g - f) / lobe), and optionally the same lobe
// at the alias 1/period - f.
std::vector<ResponsePoint> Curve(const InputGrid& grid, double f, double period, bool alias) {
  const double lobe = 1 / (512 * period);
  std::vector<ResponsePoint> row(static_cast<std::size_t>(grid.count));
  for (long i = 0; i < grid.count; ++i) {
    const double g = InputAt(grid, i);
    double r = 0.8 * Sinc((g - f) / lobe);
    if (alias) r = std::fmax(r, 0.8 * Sinc((g - (1 / period - f)) / lobe));
    row[static_cast<std::size_t>(i)] = {static_cast<float>(r), static_cast<float>(r * 0.9), static_cast<float>(r * 1.1)};
  }
  return row;
}

TEST(LobeFigures, OfAnIdealLobe) {
  // At 0.0001 s the lobe is 19.53125 Hz; sinc falls to 1/sqrt(2) at
  // x = 0.44295, its first side lobe peaks at x = 1.4303 with 0.21723,
  // 13.26 dB below.
  const double lobe = 19.53125, f = 1500;
  const InputGrid grid{1400, 0.05, 4001};
  const std::vector<ResponsePoint> row = Curve(grid, f, 0.0001, false);
  LobeFigures l;
  FindLobes(f, 0.0001, grid, row.data(), l);
  ASSERT_TRUE(l.peakFound);
  EXPECT_DOUBLE_EQ(InputAt(grid, l.peakIndex), f);
  EXPECT_FLOAT_EQ(l.peak, 0.8f);
  ASSERT_TRUE(l.halfPowerFound);
  EXPECT_NEAR(l.halfPowerLow, f - 0.44295 * lobe, 0.01);
  EXPECT_NEAR(l.halfPowerHigh, f + 0.44295 * lobe, 0.01);
  ASSERT_TRUE(l.nullLowFound && l.nullHighFound);
  EXPECT_NEAR(InputAt(grid, l.nullLowIndex), f - lobe, 0.05);
  EXPECT_NEAR(InputAt(grid, l.nullHighIndex), f + lobe, 0.05);
  ASSERT_TRUE(l.sideLobeFound);
  EXPECT_NEAR(std::fabs(InputAt(grid, l.sideLobeIndex) - f), 1.4303 * lobe, 0.1);
  EXPECT_NEAR(DecibelsBelow(l.sideLobe, l.peak), -13.26, 0.01);
}

// The alias answers as strongly as the tone itself: not a side lobe.
TEST(LobeFigures, AliasIsNoSideLobe) {
  const InputGrid grid{4850, 0.05, 6001};  // 4850..5150 Hz, across half of 10 kHz
  const std::vector<ResponsePoint> row = Curve(grid, 4950, 0.0001, true);
  LobeFigures l;
  FindLobes(4950, 0.0001, grid, row.data(), l);
  ASSERT_TRUE(l.sideLobeFound);
  EXPECT_NEAR(DecibelsBelow(l.sideLobe, l.peak), -13.26, 0.05);
}

TEST(LobeFigures, NotFoundWhereTheRangeEnds) {
  // Only the upper half of the main lobe is in the range.
  const InputGrid grid{1500, 0.1, 100};
  const std::vector<ResponsePoint> row = Curve(grid, 1500, 0.0001, false);
  LobeFigures l;
  FindLobes(1500, 0.0001, grid, row.data(), l);
  EXPECT_TRUE(l.peakFound);
  EXPECT_FALSE(l.halfPowerFound);
  EXPECT_FALSE(l.nullLowFound);
  EXPECT_FALSE(l.sideLobeFound);
  // Far from the table's tone there is no lobe of it at all.
  FindLobes(1000, 0.0001, grid, row.data(), l);
  EXPECT_FALSE(l.peakFound);
}

TEST(LobeFigures, OfASet) {
  LobeFigures lobes[3];
  lobes[0].halfPowerFound = lobes[2].halfPowerFound = true;
  lobes[0].halfPowerLow = 90;
  lobes[0].halfPowerHigh = 110;
  lobes[2].halfPowerLow = 285;
  lobes[2].halfPowerHigh = 315;
  // Tables of 200 and 300 Hz peaking at inputs 205 and 297 Hz, their
  // spurs 20 and 14 dB down; 300 Hz's minima nulls, 200 Hz's not.
  lobes[1].peakFound = lobes[2].peakFound = true;
  lobes[1].peakIndex = 205;
  lobes[2].peakIndex = 297;
  lobes[1].peak = lobes[2].peak = 0.8f;
  lobes[1].spur = SpurFigures{true, 500, 0.08f, SpurLabel()};  // -20 dB
  lobes[2].spur = SpurFigures{true, 600, 0.16f, SpurLabel()};  // -14 dB
  lobes[1].nullLowFound = lobes[1].nullHighFound = lobes[2].nullLowFound = lobes[2].nullHighFound = true;
  lobes[1].nullLowIndex = 180;
  lobes[1].nullHighIndex = 220;
  lobes[2].nullLowIndex = 280;
  lobes[2].nullHighIndex = 320;
  lobes[2].nullLowDeep = lobes[2].nullHighDeep = lobes[1].nullLowDeep = true;
  const SetFigures s = FiguresOfSet(lobes, 3, 100, 100, InputGrid{0, 1, 400});
  EXPECT_EQ(s.widths, 2);
  EXPECT_DOUBLE_EQ(s.widthMin, 20);
  EXPECT_DOUBLE_EQ(s.widthMax, 30);
  EXPECT_DOUBLE_EQ(s.widthMean, 25);
  EXPECT_EQ(s.peaks, 2);
  EXPECT_DOUBLE_EQ(s.offsetMin, -3);
  EXPECT_DOUBLE_EQ(s.offsetMax, 5);
  EXPECT_EQ(s.nulls, 2);
  EXPECT_EQ(s.deepNulls, 1);
  EXPECT_DOUBLE_EQ(s.nullBelowMean, 20);
  EXPECT_TRUE(s.spurFound);
  EXPECT_EQ(s.spurTable, 2);
  EXPECT_NEAR(s.spurDb, -13.98, 0.01);
}

TEST(TellApart, GroupsFollowChainsOfPairs) {
  // Tables 0-1 and 1-2 answer each other's tones within 1 dB, 3 and 4
  // answer only 2 dB apart: groups {0, 1, 2}, {3}, {4}.
  const float own = 0.8f, near = 0.8f * 0.95f, far = 0.8f * 0.79f;
  const float m[5 * 5] = {
      own,  near, far,  0,    0,     //
      near, own,  near, 0,    0,     //
      far,  near, own,  0,    0,     //
      0,    0,    0,    own,  far,   //
      0,    0,    0,    far,  own,
  };
  long group[5];
  const ApartFigures f = GroupTables(m, 5, group);
  EXPECT_EQ(f.pairs, 2);
  EXPECT_EQ(f.widest, 1);
  EXPECT_EQ(f.groups, 1);
  const long expected[5] = {0, 0, 0, 3, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(group[i], expected[i]) << i;
  EXPECT_TRUE(CannotTellApart(m, 5, 0, 1));
  EXPECT_FALSE(CannotTellApart(m, 5, 0, 2));
}

TEST(TellApart, NeighboursWithinTheLobeAndAliases) {
  // At 8 kHz the main lobe is 15.6 Hz to the null: tables 1 Hz apart answer
  // each other's tones almost as their own, tables 12 Hz apart not; 3000
  // and 5000 Hz are each other's alias (8000 - f).
  const int freqs[] = {1000, 1001, 1012, 3000, 5000};
  std::vector<PackedTable> tables;
  for (int f : freqs) {
    const std::vector<PackedTable> one = TablesOf(0.000125, f, f, 1);
    tables.push_back(one[0]);
  }
  // ToneMatrix takes evenly spaced tables: build the matrix pair by pair.
  float m[5 * 5];
  for (int a = 0; a < 5; ++a) {
    for (int b = 0; b < 5; ++b) {
      float pair[4];
      const PackedTable two[2] = {tables[static_cast<std::size_t>(a)], tables[static_cast<std::size_t>(b)]};
      ToneMatrix(two, 2, freqs[a], freqs[b] - freqs[a], 0.000125, 64, pair);
      m[a * 5 + b] = pair[1];
    }
  }
  EXPECT_TRUE(CannotTellApart(m, 5, 0, 1));
  EXPECT_FALSE(CannotTellApart(m, 5, 0, 2));
  EXPECT_FALSE(CannotTellApart(m, 5, 1, 2));
  EXPECT_TRUE(CannotTellApart(m, 5, 3, 4));
  EXPECT_FALSE(CannotTellApart(m, 5, 0, 3));
}

TEST(InputRange, TextsAcceptedAndRefused) {
  struct Case {
    const char* text;
    bool frequency, step;  // accepted as an input frequency, as an input step
    double value;
  };
  const Case cases[] = {
      {"1480", true, true, 1480},   {"1421.5", true, true, 1421.5}, {"1.5e3", true, true, 1500},
      {"2.5E-2", true, true, 0.025}, {".5", true, true, 0.5},       {"7.", true, true, 7},
      {"0", true, false, 0},        {"0.000", true, false, 0},     {"-5", false, false, 0},
      {"+5", false, false, 0},      {"", false, false, 0},         {"1e", false, false, 0},
      {"1e400", false, false, 0},   {"1e-400", false, false, 0},   {"12 Hz", false, false, 0},
      {"0x10", false, false, 0},    {"inf", false, false, 0},      {"nan", false, false, 0},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(CheckInputFrequency(c.text, &v) == nullptr, c.frequency) << '"' << c.text << '"';
    if (c.frequency) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    v = -1;
    EXPECT_EQ(CheckInputStep(c.text, &v) == nullptr, c.step) << '"' << c.text << '"';
    if (c.step) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  int phases = 0;
  EXPECT_EQ(CheckPhases("1", &phases), nullptr);
  EXPECT_EQ(phases, 1);
  EXPECT_EQ(CheckPhases("64", &phases), nullptr);
  EXPECT_EQ(phases, 64);
  const char* const refused[] = {"0", "65", "", "-1", "3.5", "1000000000000"};
  for (const char* text : refused) EXPECT_NE(CheckPhases(text, &phases), nullptr) << '"' << text << '"';
}

TEST(InputRange, DefaultsAroundTheSet) {
  // 0.0001 s: the null lies 19.53 Hz from the tone; 3 of those below 1480
  // and above 1550 Hz is 1421.41..1608.59 Hz, 187.19 Hz; a step of at most
  // 0.187 Hz (1000 inputs) and 0.977 Hz (20 to the null): 0.1 Hz, and the
  // ends on its multiples.
  double from = 0, to = 0;
  ASSERT_TRUE(DefaultRange(1480, 1550, 0.0001, &from, &to));
  EXPECT_NEAR(from, 1480 - 3 * 19.53125, 1e-9);
  EXPECT_NEAR(to, 1550 + 3 * 19.53125, 1e-9);
  const double step = DefaultStep(from, to, 0.0001, 1L << 30);
  EXPECT_DOUBLE_EQ(step, 0.1);
  EXPECT_NEAR(StartOnStep(from, step), 1421.4, 1e-9);
  EXPECT_NEAR(EndOnStep(to, step), 1608.6, 1e-9);
  EXPECT_EQ(InputCount(StartOnStep(from, step), EndOnStep(to, step), step, 1L << 30), 1873);
  // A wide set: 20 inputs to the null decide (15.625 Hz at 0.000125 s:
  // at most 0.78 Hz, where 1000 inputs would allow 4.05), and the range
  // stops at 0 Hz.
  ASSERT_TRUE(DefaultRange(0, 4000, 0.000125, &from, &to));
  EXPECT_DOUBLE_EQ(from, 0);
  EXPECT_DOUBLE_EQ(to, 4046.875);
  EXPECT_DOUBLE_EQ(DefaultStep(from, to, 0.000125, 1L << 30), 0.5);
  EXPECT_DOUBLE_EQ(EndOnStep(to, 0.5), 4047);
  // 1000 tables, 1000..1999 Hz at 0.0001 s: 941.4..2057.6 Hz would take
  // 0.5 Hz (20 to the null), 2235 inputs, and 2^21 responses allow 2097
  // per table: 1 Hz, 1118 inputs.
  ASSERT_TRUE(DefaultRange(1000, 1999, 0.0001, &from, &to));
  EXPECT_DOUBLE_EQ(DefaultStep(from, to, 0.0001, 1L << 30), 0.5);
  const double fits = DefaultStep(from, to, 0.0001, (1L << 21) / 1000);
  EXPECT_DOUBLE_EQ(fits, 1);
  EXPECT_EQ(InputCount(StartOnStep(from, fits), EndOnStep(to, fits), fits, (1L << 21) / 1000), 1118);
  // The largest set: 32 inputs each, over 0..65592.6 Hz: 5000 Hz.
  ASSERT_TRUE(DefaultRange(0, 65534, 0.0001, &from, &to));
  const double coarse = DefaultStep(from, to, 0.0001, (1L << 21) / 65535);
  EXPECT_DOUBLE_EQ(coarse, 5000);
  EXPECT_GT(InputCount(StartOnStep(from, coarse), EndOnStep(to, coarse), coarse, (1L << 21) / 65535), 0);
  // A period so short that 1/(512 period) overflows has no range around the set.
  EXPECT_FALSE(DefaultRange(1480, 1550, 5e-324, &from, &to));
  // More inputs than the limit: none.
  EXPECT_EQ(InputCount(0, 1e9, 0.001, 1L << 21), -1);
  EXPECT_EQ(InputCount(0, 10, 1, 11), 11);
  EXPECT_EQ(InputCount(0, 10, 1, 10), -1);
}

}  // namespace
