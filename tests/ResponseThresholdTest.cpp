// The threshold on noise alone against computations that share nothing
// with Threshold.cpp: the double sum of binomial terms over the samples
// where a table's sine and cosine bits agree and where they differ, with
// the binomials from Pascal's rule; the distribution of (C_s, C_c) built
// sample by sample over all 512 samples; and, for the one interval the
// detection takes from a simulation, its coverage over many seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PackedTables.h"
#include "response/Detection.h"
#include "response/DetectorSteps.h"
#include "response/Threshold.h"

namespace {

// The detection's working storage (4 MB), for every test here.
DetectionWork detectionWork;

ThresholdWork work;

bool Bit(const PackedBits& b, int k) { return (b[k / 64] >> (63 - k % 64)) & 1; }

// P(energy step (C_s^2 + C_c^2) / 4 = e) for fair bits: with n1 samples
// where the sine and cosine bits agree, C_s = A + D and C_c = A - D, A and
// D sums of n1 and 512 - n1 fair +1 and -1.
std::vector<double> DoubleSum(const PackedTable& t) {
  int n1 = 0;
  for (int k = 0; k < HalfSamples; ++k) n1 += Bit(t.sine, k) == Bit(t.cosine, k);
  const int n2 = HalfSamples - n1;
  // Row n of Pascal's triangle over 2^n, by halving sums.
  std::vector<std::vector<double>> rows(1, std::vector<double>{1.0});
  for (int n = 1; n <= HalfSamples; ++n) {
    std::vector<double> r(n + 1, 0.0);
    for (int i = 0; i <= n; ++i) r[i] = 0.5 * ((i > 0 ? rows[n - 1][i - 1] : 0) + (i < n ? rows[n - 1][i] : 0));
    rows.push_back(r);
  }
  std::vector<double> p(ThresholdSteps, 0.0);
  for (int i = 0; i <= n1; ++i) {
    for (int j = 0; j <= n2; ++j) {
      const long a = 2 * i - n1, d = 2 * j - n2;
      const long cs = a + d, cc = a - d;
      p[(cs * cs + cc * cc) / 4] += rows[n1][i] * rows[n2][j];
    }
  }
  return p;
}

// The same for bits 1 with probability one, sample by sample: the joint
// distribution of (C_s, C_c) after each sample.
std::vector<double> SampleBySample(const PackedTable& t, double one) {
  const int width = 2 * HalfSamples + 1;
  std::vector<double> now(width * width, 0.0), next(width * width);
  now[HalfSamples * width + HalfSamples] = 1;
  for (int k = 0; k < HalfSamples; ++k) {
    for (int x = HalfSamples - k - 1; x <= HalfSamples + k + 1; ++x)
      std::fill(next.begin() + x * width + HalfSamples - k - 1, next.begin() + x * width + HalfSamples + k + 2, 0.0);
    const int s = Bit(t.sine, k) ? 1 : -1, c = Bit(t.cosine, k) ? 1 : -1;
    for (int x = HalfSamples - k; x <= HalfSamples + k; ++x) {
      for (int y = HalfSamples - k; y <= HalfSamples + k; ++y) {
        const double m = now[x * width + y];
        if (m == 0) continue;
        next[(x + s) * width + (y + c)] += one * m;        // input bit 1 agrees with a 1
        next[(x - s) * width + (y - c)] += (1 - one) * m;  // input bit 0
      }
    }
    now.swap(next);
  }
  std::vector<double> p(ThresholdSteps, 0.0);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < width; ++y) {
      const long cs = x - HalfSamples, cc = y - HalfSamples;
      if (now[x * width + y] != 0) p[(cs * cs + cc * cc) / 4] += now[x * width + y];
    }
  }
  return p;
}

// The least step that a share of at most pfa exceeds: the tails summed
// into a table from the top, then searched from the bottom.
long Quantile(const std::vector<double>& p, double pfa, double* above) {
  std::vector<double> tail(ThresholdSteps + 1, 0.0);  // tail[e]: the share above step e - 1
  for (long e = ThresholdSteps - 1; e >= 0; --e) tail[e] = tail[e + 1] + p[e];
  for (long e = 0; e < ThresholdSteps; ++e) {
    if (tail[e + 1] <= pfa) {
      *above = tail[e + 1];
      return e;
    }
  }
  *above = 0;
  return ThresholdSteps - 1;
}

const double Rates[] = {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};

struct TableCase {
  const char* name;
  double period;
  int hz;
};
const TableCase Tables[] = {
    {"1477 Hz at 0.0001 s", 0.0001, 1477},
    {"1500 Hz at 0.0001 s", 0.0001, 1500},
    {"2500 Hz at 0.0001 s (a quarter of the rate)", 0.0001, 2500},
    {"697 Hz at 1/8000 s", 1.0 / 8000, 697},
    {"11000 Hz at 1/44100 s", 1.0 / 44100, 11000},
};

TEST(Threshold, EachTableAgainstTheDoubleSumOfBinomials) {
  for (const TableCase& c : Tables) {
    const std::vector<PackedTable> t = TablesOf(c.period, c.hz, c.hz, 1);
    const std::vector<double> p = DoubleSum(t[0]);
    for (double rate : Rates) {
      double above = 0;
      const long e = Quantile(p, rate, &above);
      const NoiseThreshold th = ExactThreshold(t.data(), 1, rate, 0.5, work);
      EXPECT_EQ(th.energy, 4 * e) << c.name << ", " << rate;
      EXPECT_NEAR(th.exceed, above, 1e-6 * above + 1e-300) << c.name << ", " << rate;
      EXPECT_LE(th.exceed, rate) << c.name << ", " << rate;
      EXPECT_EQ(th.leastOwn, th.theta);
    }
  }
}

TEST(Threshold, TheFiguresOfAnIndependentModel) {
  // 1477 Hz at 0.0001 s (n1 = 256), from a numpy model of the double sum:
  // 0.1640 at 1e-3 (Rayleigh 0.1643), 0.2308 at 1e-6 (Rayleigh 0.2323).
  const std::vector<PackedTable> t = TablesOf(0.0001, 1477, 1477, 1);
  EXPECT_NEAR(ExactThreshold(t.data(), 1, 1e-3, 0.5, work).theta, 0.1640, 5e-5);
  EXPECT_NEAR(ExactThreshold(t.data(), 1, 1e-6, 0.5, work).theta, 0.2308, 5e-5);
  EXPECT_NEAR(ExactThreshold(t.data(), 1, 1e-6, 0.5, work).rayleigh, 0.2323, 5e-5);
}

TEST(Threshold, ASetIsTheMixtureOfItsTables) {
  // Tables of several n1 (2500 Hz's bits are unbalanced): the set's
  // distribution is the mean of its tables' double sums.
  std::vector<PackedTable> set = TablesOf(0.0001, 1480, 1550, 10);
  const std::vector<PackedTable> more = TablesOf(0.0001, 2500, 2500, 1);
  set.insert(set.end(), more.begin(), more.end());
  std::vector<double> mean(ThresholdSteps, 0.0);
  for (const PackedTable& t : set) {
    const std::vector<double> p = DoubleSum(t);
    for (long e = 0; e < ThresholdSteps; ++e) mean[e] += p[e] / static_cast<double>(set.size());
  }
  for (double rate : Rates) {
    double above = 0;
    const long e = Quantile(mean, rate, &above);
    const NoiseThreshold th = ExactThreshold(set.data(), static_cast<long>(set.size()), rate, 0.5, work);
    EXPECT_EQ(th.energy, 4 * e) << rate;
    EXPECT_NEAR(th.exceed, above, 1e-6 * above + 1e-300) << rate;
    EXPECT_LE(th.leastOwn, th.theta) << rate;
    EXPECT_GE(th.mostOwn, th.theta) << rate;
    EXPECT_NEAR(FalseAlarmOf(set.data(), static_cast<long>(set.size()), th.theta, 0.5, work), th.exceed,
                1e-9 * th.exceed)
        << rate;
  }
}

TEST(Threshold, BiasedBitsAgainstTheDistributionSampleBySample) {
  // A comparator off centre: input bits 1 with probability 0.6 (and fair
  // ones once more, by this route too).
  const std::vector<PackedTable> t = TablesOf(0.0001, 1477, 1477, 1);
  for (double one : {0.5, 0.6}) {
    const std::vector<double> p = SampleBySample(t[0], one);
    for (double rate : {1e-2, 1e-5, 1e-9}) {
      double above = 0;
      const long e = Quantile(p, rate, &above);
      const NoiseThreshold th = ExactThreshold(t.data(), 1, rate, one, work);
      EXPECT_EQ(th.energy, 4 * e) << one << ", " << rate;
      EXPECT_NEAR(th.exceed, above, 1e-6 * above + 1e-300) << one << ", " << rate;
    }
  }
}

TEST(Threshold, DetectionOnNoiseAloneIsCoveredByItsIntervalAsOftenAsItSays) {
  // A tone 300 dB below the noise moves no sample: each table detects it
  // exactly as often as noise alone exceeds the threshold. Over seeds not
  // used while writing this, the 95% interval of each estimate holds that
  // probability in about 95% of the runs.
  const std::vector<PackedTable> tables = TablesOf(0.0001, 1477, 1497, 20);
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  std::vector<Wave> waves(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) MakeWave(t, 1477 + 20.0 * i, waves[i]);
  std::vector<double> exact;
  for (const PackedTable& table : tables) exact.push_back(FalseAlarmOf(&table, 1, RayleighThreshold(1e-2), 0.5, work));
  DetectionSetup s;
  s.tables = tables.data();
  s.count = static_cast<long>(tables.size());
  s.waves = waves.data();
  s.snrFrom = -300;
  s.snrCount = 1;
  s.threshold = RayleighThreshold(1e-2);
  s.trials = 1000;
  s.compareTables = false;
  long covered = 0, runs = 0;
  for (std::uint64_t seed = 5000; seed < 5150; ++seed) {
    NoiseSource n;
    SeedNoise(n, seed);
    long detected[2] = {0, 0}, notNearest = 0;
    SimulateDetection(s, n, detected, &notNearest, detectionWork);
    for (std::size_t i = 0; i < tables.size(); ++i) {
      const Estimate e = EstimateOf(detected[i], s.trials);
      covered += e.low <= exact[i] && exact[i] <= e.high;
      ++runs;
    }
  }
  // 300 runs: 95% of them is 285, give or take 3.8.
  EXPECT_GE(covered, 273) << covered << " of " << runs;
  EXPECT_LE(covered, 297) << covered << " of " << runs;
}

}  // namespace
