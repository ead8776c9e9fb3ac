// Spurs against what is known of a hard-limited tone: a table's bits are a
// square wave, with odd harmonics at a third, a fifth, ... of the
// fundamental, and sampling every period folds every frequency into 0 to
// half the sampling rate (x shows at |x - k / period|, k the nearest whole
// number).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PackedTables.h"
#include "response/ResponseSweep.h"
#include "response/Spurs.h"

namespace {

float MeanAt(const PackedTable& table, double period, double g) {
  ResponsePoint p;
  ResponseSweep(&table, 1, period, InputGrid{g, 1, 1}, 64, &p);
  return p.mean;
}

TEST(Spurs, FoldedIsTheDistanceToTheNearestMultipleOfTheSamplingRate) {
  struct Case {
    double x, period, folded;
    long k;
  };
  const Case cases[] = {
      {1480, 0.0001, 1480, 0},   // below half the sampling rate: itself
      {1515, 0.001, 485, 2},     // |1515 - 2000|, not 1000 - 1515
      {1485, 0.001, 485, 1},     // |1485 - 1000|
      {4545, 0.001, 455, 5},     // 3 x 1515: |4545 - 5000|
      {5500, 0.0001, 4500, 1},   // 5 x 1100: |5500 - 10000|
      {500, 0.001, 500, 0},      // half the sampling rate itself
      {12345, 1.0 / 8000, 3655, 2},
  };
  for (const Case& c : cases) {
    long k = -1;
    EXPECT_NEAR(Folded(c.x, c.period, &k), c.folded, 1e-6) << c.x << " Hz every " << c.period << " s";
    EXPECT_EQ(k, c.k) << c.x << " Hz every " << c.period << " s";
  }
  // The table above 1/Diskret answers its alias as strongly as its own tone.
  const std::vector<PackedTable> t = TablesOf(0.001, 1515, 1515, 1);
  const float own = MeanAt(t[0], 0.001, 1515), alias = MeanAt(t[0], 0.001, 485);
  EXPECT_GT(own, 0.7f);
  EXPECT_NEAR(alias, own, std::sqrt(8.0) / 512);
}

TEST(Spurs, LabelsOfKnownHarmonicsAndAliases) {
  struct Case {
    double g, f, period;
    SpurKind kind;
    int table, input;
    const char* text;
  };
  const Case cases[] = {
      {4497, 1499, 0.0001, SpurKind::Harmonic, 3, 1, "harmonic, 3f = 4497 Hz"},
      {3300, 1100, 0.0001, SpurKind::Harmonic, 3, 1, "harmonic, 3f = 3300 Hz"},
      // The input's third harmonic at the table's own tone.
      {500, 1499, 0.0001, SpurKind::Harmonic, 1, 3, "harmonic, 3 x 500 Hz = 1500 Hz meets f"},
      // 5 x 1100 = 5500 Hz folds about half of 10 kHz to 4500 Hz.
      {4500, 1100, 0.0001, SpurKind::Alias, 5, 1, "alias, 5f = 5500 Hz folds to 4500 Hz"},
      {455, 1515, 0.001, SpurKind::Alias, 3, 1, "alias, 3f = 4545 Hz folds to 455 Hz"},
      // A table above the sampling rate: its own tone's image.
      {485, 1515, 0.001, SpurKind::Alias, 1, 1, "alias, f = 1515 Hz folds to 485 Hz"},
      // Nothing of order 15 or less meets 1300 Hz.
      {1300, 1499, 0.0001, SpurKind::SideLobe, 0, 0, "side lobe"},
  };
  for (const Case& c : cases) {
    const SpurLabel l = LabelSpur(c.g, c.f, c.period, 1 / (1024 * c.period), BitBalance{{128, 128}, {128, 128}});
    EXPECT_EQ(l.kind, c.kind) << c.text;
    EXPECT_EQ(l.table, c.table) << c.text;
    EXPECT_EQ(l.input, c.input) << c.text;
    char text[120];
    SpurText(l, c.g, c.f, c.period, text, sizeof text);
    EXPECT_EQ(std::string(text), c.text);
  }
}

// The n-th harmonic of a square wave is 1/n of its fundamental: the table
// answers 3f and the folded 5f at about a third and a fifth of its peak.
TEST(Spurs, HarmonicsStandAtTheirShareOfThePeak) {
  const std::vector<PackedTable> t = TablesOf(0.0001, 1100, 1100, 1);
  const float peak = MeanAt(t[0], 0.0001, 1100);
  EXPECT_NEAR(MeanAt(t[0], 0.0001, 3300) / peak, 1.0 / 3, 0.05);
  EXPECT_NEAR(MeanAt(t[0], 0.0001, 4500) / peak, 1.0 / 5, 0.04);
}

// Over the whole band each table's highest spur is the known one.
TEST(Spurs, SearchFindsTheHarmonicOrItsAlias) {
  struct Case {
    int f;
    double period;
    double at, within;
    SpurKind kind;
    int table, input;
  };
  const Case cases[] = {
      // 3 x 1499 = 4497 Hz, or 500 Hz whose third harmonic is 1500 Hz: the
      // same height, about a third of the peak.
      {1499, 0.0001, 4497, 5, SpurKind::Harmonic, 3, 1},
      {1515, 0.001, 455, 0.5, SpurKind::Alias, 3, 1},
  };
  for (const Case& c : cases) {
    const std::vector<PackedTable> t = TablesOf(c.period, c.f, c.f, 1);
    LobeFigures lobes;
    lobes.halfWidth = 1 / (512 * c.period);
    std::vector<ResponsePoint> kept(SpurSteps + 1);
    FindSpurs(t.data(), 1, c.f, 1, c.period, 64, &lobes, 0, kept.data());
    // What it keeps is the table's response at the search's inputs.
    const InputGrid grid = SpurGrid(c.period);
    EXPECT_DOUBLE_EQ(InputAt(grid, grid.count - 1), 1 / (2 * c.period));
    EXPECT_FLOAT_EQ(kept[grid.count / 3].mean, MeanAt(t[0], c.period, InputAt(grid, grid.count / 3)));
    ASSERT_TRUE(lobes.spur.found) << c.f;
    const float peak = MeanAt(t[0], c.period, c.f);
    EXPECT_NEAR(lobes.spur.mean / peak, 1.0 / 3, 0.06) << c.f;
    if (c.f == 1499 && std::fabs(lobes.spur.at - 500) < 2) {
      EXPECT_EQ(lobes.spur.label.input, 3);
    } else {
      EXPECT_NEAR(lobes.spur.at, c.at, c.within) << c.f;
      EXPECT_EQ(lobes.spur.label.kind, c.kind) << c.f;
      EXPECT_EQ(lobes.spur.label.table, c.table) << c.f;
      EXPECT_EQ(lobes.spur.label.input, c.input) << c.f;
    }
  }
}

// 2500 Hz at 0.0001 s is a quarter of the sampling rate: the 0.009
// threshold turns the samples on zero crossings into 0s, so the sine bits
// are 0100 and the cosine bits 1000, a quarter of them ones, all the sine's
// at odd samples and the cosine's at even ones. A constant input answers
// sqrt(256^2 + 256^2) / 512 = 0.707, as does one at half the sampling rate
// (2 x 128 against the other), as high as the table's own tone; the search
// names that answer for what it is.
TEST(Spurs, UnbalancedBitsAnswerAConstantInputAndHalfTheSamplingRate) {
  const std::vector<PackedTable> t = TablesOf(0.0001, 2500, 2500, 1);
  const BitBalance b = BalanceOf(t[0]);
  EXPECT_EQ(b.sine[0], 0);
  EXPECT_EQ(b.sine[1], 128);
  EXPECT_EQ(b.cosine[0], 128);
  EXPECT_EQ(b.cosine[1], 0);
  EXPECT_NEAR(ConstantAnswer(b), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(HalfRateAnswer(b), std::sqrt(0.5), 1e-12);
  EXPECT_TRUE(Unbalanced(b));
  EXPECT_NEAR(MeanAt(t[0], 0.0001, 0), ConstantAnswer(b), 1e-6);
  LobeFigures lobes;
  lobes.halfWidth = 1 / (512 * 0.0001);
  FindSpurs(t.data(), 1, 2500, 1, 0.0001, 64, &lobes, 0, nullptr);
  ASSERT_TRUE(lobes.spur.found);
  EXPECT_NEAR(lobes.spur.mean, MeanAt(t[0], 0.0001, 2500), 0.01);
  char text[200];
  SpurText(lobes.spur.label, lobes.spur.at, 2500, 0.0001, text, sizeof text);
  if (lobes.spur.at < 10) {
    EXPECT_EQ(lobes.spur.label.kind, SpurKind::Constant);
    EXPECT_STREQ(text, "a constant input: the table's bits are unbalanced (ones at 128 of 512 sine and 128 of 512 "
                       "cosine samples)");
  } else {
    EXPECT_NEAR(lobes.spur.at, 5000, 10);
    EXPECT_EQ(lobes.spur.label.kind, SpurKind::HalfRate);
    EXPECT_STREQ(text, "half the sampling rate: the table's even and odd samples are unbalanced (ones at 0 and 128 "
                       "of 256 sine, 128 and 0 of 256 cosine samples)");
  }
  // At either end, whichever the search found highest, the label is that end's.
  EXPECT_EQ(LabelSpur(0, 2500, 0.0001, 9.8, b).kind, SpurKind::Constant);
  EXPECT_EQ(LabelSpur(5000, 2500, 0.0001, 9.8, b).kind, SpurKind::HalfRate);
  // A balanced table's answer near 0 Hz stays what it was.
  const std::vector<PackedTable> balanced = TablesOf(0.0001, 1477, 1477, 1);
  EXPECT_FALSE(Unbalanced(BalanceOf(balanced[0])));
  EXPECT_NE(LabelSpur(0, 1477, 0.0001, 9.8, BalanceOf(balanced[0])).kind, SpurKind::Constant);
}

}  // namespace
