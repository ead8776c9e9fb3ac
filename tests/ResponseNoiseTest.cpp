// The response in real conditions against what is known without this
// code: the Rayleigh law of noise alone, the noise-free response at a high
// SNR (at a table's own tone and off it), nothing but false alarms at the
// main lobe's null, the hard limiter's suppression of the weaker of two tones, and the
// figures of an independent simulation of a receiver's limits (each run
// with a fixed seed, so a failure repeats).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Limits.h"
#include "PackedTables.h"
#include "response/Detection.h"
#include "response/Detector.h"
#include "response/DetectorSteps.h"
#include "response/ReceiverLimits.h"
#include "response/ResponseSweep.h"
#include "response/Threshold.h"
#include "response/TwoTone.h"

namespace {

// The detection's working storage (4 MB), for every test here.
DetectionWork detectionWork;
LimitsWork limitsWork;

struct Times {
  double t[HalfSamples];
  explicit Times(double period) { SampleTimes(period, t); }
};

std::vector<Wave> WavesOf(double period, int beg, int end, int step) {
  const Times times(period);
  std::vector<Wave> waves;
  for (int f = beg; f <= end; f += step) {
    waves.emplace_back();
    MakeWave(times.t, f, waves.back());
  }
  return waves;
}

TEST(Noise, ThresholdOnNoiseAloneNearTheRayleighOne) {
  // R of fair random bits is nearly Rayleigh with sigma = 1/sqrt(512):
  // theta(P) = sqrt(-2 ln P / 512); an independent simulation found 0.134 /
  // 0.164 / 0.191 for 1e-2 / 1e-3 / 1e-4. The exact threshold of the
  // default set lies within 0.002 of it.
  static ThresholdWork work;
  const double known[][2] = {{1e-2, 0.134}, {1e-3, 0.164}, {1e-4, 0.191}};
  const std::vector<PackedTable> tables = TablesOf(0.0001, 1480, 1550, 1);
  for (const auto& k : known) {
    EXPECT_NEAR(RayleighThreshold(k[0]), k[1], 0.0015) << k[0];
    const NoiseThreshold th = ExactThreshold(tables.data(), static_cast<long>(tables.size()), k[0], 0.5, work);
    EXPECT_NEAR(th.theta, th.rayleigh, 0.002) << k[0];
  }
}

TEST(Noise, SameSeedSameRunOtherSeedOther) {
  NoiseSource a, b, c;
  SeedNoise(a, 42);
  SeedNoise(b, 42);
  SeedNoise(c, 43);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    const double x = NextGaussian(a);
    ASSERT_EQ(x, NextGaussian(b));
    differ += x != NextGaussian(c);
  }
  EXPECT_GT(differ, 90);
}

// Detection of each table's wave (its own tone, or another) by the fast
// pass over the samples; compare: whether the strongest table is counted.
std::vector<long> Detected(const std::vector<PackedTable>& tables, const std::vector<Wave>& waves, double snrFrom,
                           double snrStep, int snrs, double threshold, long trials, std::vector<long>* wrong,
                           bool compare = true) {
  DetectionSetup s;
  s.tables = tables.data();
  s.count = static_cast<long>(tables.size());
  s.waves = waves.data();
  s.snrFrom = snrFrom;
  s.snrStep = snrStep;
  s.snrCount = snrs;
  s.threshold = threshold;
  s.trials = trials;
  s.compareTables = compare;
  std::vector<long> detected(tables.size() * snrs);
  wrong->assign(snrs, -1);
  NoiseSource n;
  SeedNoise(n, 11);
  SimulateDetection(s, n, detected.data(), wrong->data(), detectionWork);
  return detected;
}

TEST(Detection, AtHighSnrTheNoiseFreeAnswerAndInNoiseAloneTheFalseAlarms) {
  // At 80 dB the noise moves no sample's sign but a few at zero crossings:
  // the detection probability is the share of input phases at which the
  // noise-free response (Detector.h, exact) exceeds the threshold. With the
  // threshold at the median of those responses, about half.
  const double period = 0.0001;
  const int f = 1500;  // the ragged one: its own-tone response spreads widely over the phases
  const std::vector<PackedTable> tables = TablesOf(period, f, f, 1);
  const std::vector<Wave> waves = WavesOf(period, f, f, 1);
  const Times times(period);
  PackedBits bits[ResponsePhasesMax];
  InputBits(times.t, f, ResponsePhasesMax, bits);
  std::vector<double> r;
  for (const PackedBits& b : bits) r.push_back(ResponseOf(Agree(tables[0], b)));
  std::vector<double> sorted = r;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_LT(sorted.front() + 0.02, sorted.back()) << "the phases must matter for this test";
  const double threshold = (sorted[31] + sorted[32]) / 2;
  const double share = std::count_if(r.begin(), r.end(), [&](double x) { return x > threshold; }) / 64.0;
  std::vector<long> wrong;
  const long trials = 4000;
  const std::vector<long> d = Detected(tables, waves, -60, 140, 2, threshold, trials, &wrong);
  const Estimate high = EstimateOf(d[1], trials);
  // The phase grid's share is itself a 64-point estimate: within 3/64 of it.
  EXPECT_NEAR(high.p, share, 3.0 / 64) << "threshold " << threshold;
  // At -60 dB the tone is lost in the noise: detections are false alarms,
  // exp(-512 theta^2 / 2) of the trials.
  const Estimate low = EstimateOf(d[0], trials);
  const double pfa = std::exp(-512 * threshold * threshold / 2);
  EXPECT_LE(low.low, pfa);
  EXPECT_GE(low.high, pfa);
}

TEST(Detection, OnePassOverTheSamplesCountsWhatEachSnrsBitsGive) {
  // The same trials drawn again (the noise, then each table's phase) and
  // every SNR's bits made one by one, b_k = A (y_k - offset) + z_k > 0:
  // the same detections, but for a sample that lies within float rounding
  // of turning.
  const std::vector<PackedTable> tables = TablesOf(0.0001, 1490, 1510, 10);
  const std::vector<Wave> waves = WavesOf(0.0001, 1490, 1510, 10);
  const double threshold = 0.3, offset = 0.1;
  const int snrs = 7;
  const long trials = 300;
  DetectionSetup s;
  s.tables = tables.data();
  s.count = 3;
  s.waves = waves.data();
  s.snrFrom = -12;
  s.snrStep = 1.5;
  s.snrCount = snrs;
  s.offset = offset;
  s.threshold = threshold;
  s.trials = trials;
  std::vector<long> fast(3 * snrs), wrong(snrs);
  NoiseSource n;
  SeedNoise(n, 99);
  SimulateDetection(s, n, fast.data(), wrong.data(), detectionWork);
  std::vector<long> direct(3 * snrs, 0);
  SeedNoise(n, 99);
  for (long trial = 0; trial < trials; ++trial) {
    double z[HalfSamples];
    for (double& x : z) x = static_cast<float>(NextGaussian(n));
    for (int i = 0; i < 3; ++i) {
      const double p = 6.283185307179586 * NextUniform(n);
      for (int j = 0; j < snrs; ++j) {
        const double a = AmplitudeOf(SnrAt(s, j));
        PackedBits bits = {};
        for (int k = 0; k < HalfSamples; ++k) {
          const double y = std::cos(p) * waves[i].sine[k] + std::sin(p) * waves[i].cosine[k];
          if (a * (y - offset) + z[k] > 0) bits[k / 64] |= std::uint64_t{1} << (63 - k % 64);
        }
        direct[i * snrs + j] += ResponseOf(Agree(tables[i], bits)) > threshold;
      }
    }
  }
  for (int c = 0; c < 3 * snrs; ++c) EXPECT_NEAR(fast[c], direct[c], 2) << "table " << c / snrs << " SNR " << c % snrs;
  EXPECT_GT(fast[snrs - 1], fast[0]);
}

TEST(Detection, TablesSixHertzApartInNoise) {
  // An independent simulation (white noise, tone on a table, step 6):
  // detection probability at theta = 0.164 about 0.25 at -15 dB, 0.92 at
  // -10 dB, 1 from -5 dB; without noise the strongest table is another
  // table in about 1.3% of the phases.
  const std::vector<PackedTable> tables = TablesOf(0.0001, 1480, 1546, 6);
  const std::vector<Wave> waves = WavesOf(0.0001, 1480, 1546, 6);
  std::vector<long> wrong;
  const long trials = 3000;
  const std::vector<long> d = Detected(tables, waves, -15, 5, 3, 0.164, trials, &wrong);
  const long middle = 6;  // 1516 Hz
  EXPECT_NEAR(EstimateOf(d[middle * 3 + 0], trials).p, 0.25, 0.05);
  EXPECT_NEAR(EstimateOf(d[middle * 3 + 1], trials).p, 0.92, 0.03);
  EXPECT_GE(EstimateOf(d[middle * 3 + 2], trials).p, 0.995);
  const std::vector<long> quiet = Detected(tables, waves, 100, 1, 1, 0.164, trials, &wrong);
  EXPECT_NEAR(EstimateOf(wrong[0], trials).p, 0.013, 0.008);
}

// The detection probability of table f's tone moved by offset Hz, at snrs
// SNRs from snrFrom every snrStep dB.
std::vector<long> DetectedOff(double period, int f, double offset, double snrFrom, double snrStep, int snrs,
                              double threshold, long trials) {
  const Times times(period);
  std::vector<Wave> waves(1);
  MakeWave(times.t, f + offset, waves[0]);
  std::vector<long> wrong;
  const std::vector<long> d =
      Detected(TablesOf(period, f, f, 1), waves, snrFrom, snrStep, snrs, threshold, trials, &wrong, false);
  for (long w : wrong) EXPECT_EQ(w, 0) << "a detuned tone compares no tables";
  return d;
}

TEST(Detection, DetunedAtHighSnrTheShareOfPhasesThatClearTheThreshold) {
  // At 60 dB the noise moves only samples next to a zero crossing: a tone at
  // f + offset is detected at the share of its phases at which the exact
  // noise-free response (b_k = sin(2 pi g t_k + p) > 0, here over 1024
  // phases) exceeds the threshold. The threshold lies between two of those
  // responses near their median, so the share is about a half and the
  // phase matters.
  const double period = 0.0001;
  const int f = 1500;
  const std::vector<PackedTable> tables = TablesOf(period, f, f, 1);
  const Times times(period);
  for (const double offset : {-7.0, 4.5, 12.0, -15.25}) {
    std::vector<double> r;
    for (int j = 0; j < 1024; ++j) {
      const double p = 6.283185307179586 * (j + 0.5) / 1024;
      PackedBits bits = {};
      for (int k = 0; k < HalfSamples; ++k) {
        if (std::sin(6.283185307179586 * (f + offset) * times.t[k] + p) > 0)
          bits[k / 64] |= std::uint64_t{1} << (63 - k % 64);
      }
      r.push_back(ResponseOf(Agree(tables[0], bits)));
    }
    std::vector<double> sorted = r;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_LT(sorted.front() + 0.02, sorted.back()) << offset << " Hz: the phases must matter for this test";
    const auto above = std::upper_bound(sorted.begin(), sorted.end(), sorted[512]);
    ASSERT_NE(above, sorted.end());
    const double threshold = (sorted[512] + *above) / 2;
    const double share = std::count_if(r.begin(), r.end(), [&](double x) { return x > threshold; }) / 1024.0;
    const long trials = 4000;
    const std::vector<long> d = DetectedOff(period, f, offset, 60, 1, 1, threshold, trials);
    const Estimate e = EstimateOf(d[0], trials);
    // The interval of 4000 trials (about +-0.015) widened by the grid's step.
    EXPECT_LE(e.low - 2.0 / 1024, share) << offset << " Hz, threshold " << threshold;
    EXPECT_GE(e.high + 2.0 / 1024, share) << offset << " Hz, threshold " << threshold;
  }
}

TEST(Detection, AtTheMainLobesNullOnlyFalseAlarms) {
  // A tone one null away, 1/(512 x Diskret) Hz, gives the table nothing to
  // correlate: from -20 to 10 dB SNR it is detected no more often than noise
  // alone exceeds the threshold of a false-alarm probability of 1e-2 (and
  // less as the tone captures the limiter). Half a null away the same tone
  // is detected almost always at 10 dB.
  const double period = 0.0001, pfa = 1e-2, null = 1 / (512 * period);
  const long trials = 4000;
  for (const double offset : {null, -null}) {
    const std::vector<long> d = DetectedOff(period, 1500, offset, -20, 5, 7, RayleighThreshold(pfa), trials);
    for (int j = 0; j < 7; ++j) EXPECT_LE(EstimateOf(d[j], trials).low, pfa) << offset << " Hz, " << -20 + 5 * j << " dB";
    const Estimate lost = EstimateOf(d[0], trials);
    EXPECT_GE(lost.high, pfa / 2) << offset << " Hz: at -20 dB the noise's own false alarms";
  }
  const std::vector<long> half = DetectedOff(period, 1500, null / 2, 10, 1, 1, RayleighThreshold(pfa), trials);
  EXPECT_GE(EstimateOf(half[0], trials).p, 0.99);
}

struct TwoTones {
  std::vector<PackedTable> tables;
  std::vector<Wave> waves;
  Wave second;
  std::vector<ResponseCounts> single, both, seconds;
  TwoToneSetup s;
  TwoTones(int beg, int end, int step, double secondHz, double twistFrom, double twistStep, int twists) {
    tables = TablesOf(0.0001, beg, end, step);
    waves = WavesOf(0.0001, beg, end, step);
    const Times times(0.0001);
    MakeWave(times.t, secondHz, second);
    s.tables = tables.data();
    s.count = static_cast<long>(tables.size());
    s.waves = waves.data();
    s.second = &second;
    for (long i = 0; i < s.count; ++i) {
      if (beg + i * step == secondHz) s.secondTable = i;
    }
    s.twistFrom = twistFrom;
    s.twistStep = twistStep;
    s.twistCount = twists;
    s.trials = 2000;
    single.resize(s.count);
    both.resize(s.count * twists);
    seconds.resize(s.count * twists);
    NoiseSource n;
    SeedNoise(n, 5);
    SimulateTwoTone(s, n, single.data(), both.data(), seconds.data());
  }
};

TEST(TwoTone, TheLimiterSuppressesTheWeakerToneBySixDecibels) {
  // Hard-limiting a strong tone with a weak one halves the weak one's share
  // of the output against its share of the input (6 dB): the table's
  // response to its weak tone is about half its single-tone response scaled
  // by the weak tone's level.
  TwoTones t(1477, 1477, 1, 852, 10, 2, 3);
  const double alone = QuantileOf(t.single[0], 0.5);
  for (int j = 0; j < 3; ++j) {
    const double twist = TwistAt(t.s, j);
    const double suppression = 20 * std::log10(alone * std::pow(10, -twist / 20) / QuantileOf(t.both[j], 0.5));
    EXPECT_NEAR(suppression, 6, 1) << "twist " << twist << " dB";
  }
}

TEST(TwoTone, AtEqualLevelsEachTonesTableAnswersLessThanToItsToneAlone) {
  // Row 852 Hz and column 1477 Hz at equal levels: an independent
  // simulation gives the 1477 Hz table a median of 0.52; each table stays
  // below its single-tone response.
  TwoTones t(852, 1477, 625, 852, 0, 1, 1);
  ASSERT_EQ(t.s.secondTable, 0);
  const double column = QuantileOf(t.both[1], 0.5), row = QuantileOf(t.seconds[1], 0.5);
  EXPECT_NEAR(column, 0.52, 0.02);
  EXPECT_LT(column, QuantileOf(t.single[1], 0.5) - 0.1);
  EXPECT_LT(row, QuantileOf(t.single[0], 0.5) - 0.1);
  // At 8 dB weaker the column tone's median is near the threshold of 1e-3
  // (0.166 in that simulation).
  TwoTones weaker(1477, 1477, 1, 852, 8, 1, 1);
  EXPECT_NEAR(QuantileOf(weaker.both[0], 0.5), 0.166, 0.01);
}

LimitsVerdict Limits(int beg, int end, int step, double acceptMs, double rejectMs, double nominalHz = 1477) {
  const std::vector<PackedTable> tables = TablesOf(0.0001, beg, end, step);
  std::vector<double> hz;
  for (int f = beg; f <= end; f += step) hz.push_back(f);
  static double nominal;
  nominal = nominalHz;
  LimitsSetup s;
  s.tables = tables.data();
  s.tableHz = hz.data();
  s.count = static_cast<long>(tables.size());
  s.nominal = &nominal;
  s.nominalCount = 1;
  s.period = 0.0001;
  s.acceptMs = acceptMs;
  s.rejectMs = rejectMs;
  s.floor = RayleighThreshold(1e-3);
  s.trials = 400;
  NoiseSource n;
  SeedNoise(n, 3);
  return CheckLimits(s, n, limitsWork);
}

TEST(ReceiverLimits, OneTableFailsTheAcceptBandTablesTenHertzApartMeetIt) {
  // Accept within +-1.5 % of 1477 Hz, reject beyond +-3.5 %, no noise. One
  // table at 0.0001 s answers nothing at the band's lower edge (0.000 at
  // 1457.4 Hz in an independent simulation); a bank every 10 Hz has its
  // worst accepted tone at 0.70 and its highest rejected one at 0.19.
  const LimitsVerdict one = Limits(1477, 1477, 1, 40, 23);
  EXPECT_FALSE(one.met);
  EXPECT_LT(one.worstAccept, 0.06);
  EXPECT_LT(one.marginDb, 0);
  const LimitsVerdict bank = Limits(1457, 1497, 10, 40, 23);
  EXPECT_TRUE(bank.met);
  EXPECT_GT(bank.marginDb, 0);
  EXPECT_GT(bank.threshold, bank.highestReject);
  EXPECT_LE(bank.threshold, bank.worstAccept);
  // Tones of the whole window, none too short: the frequencies alone.
  const LimitsVerdict band = Limits(1457, 1497, 10, 1000, 0);
  EXPECT_NEAR(band.worstAccept, 0.70, 0.02);
  // Beside the band the highest rejected is 0.19 in that simulation; over
  // the whole band a harmonic or its alias answers more, near its largest
  // noise-free response over the phases (a third of the peak, -9.5 dB).
  EXPECT_GT(std::fabs(band.highestRejectHz - 1477), 1477 * 0.035 + 3 / (512 * 0.0001));
  const std::vector<PackedTable> tables = TablesOf(0.0001, 1457, 1497, 10);
  std::vector<ResponsePoint> at(tables.size());
  ResponseSweep(tables.data(), static_cast<long>(tables.size()), 0.0001, InputGrid{band.highestRejectHz, 1, 1}, 64,
                at.data());
  float most = 0;
  for (const ResponsePoint& p : at) most = std::fmax(most, p.max);
  EXPECT_NEAR(band.highestReject, most, 0.02) << band.highestRejectHz << " Hz";
  EXPECT_GT(band.highestReject, 0.25);
}

TEST(ReceiverLimits, EveryVerdictHasItsPessimisticSide) {
  for (const LimitsVerdict& v : {Limits(1477, 1477, 1, 40, 23), Limits(1457, 1497, 10, 40, 23)}) {
    EXPECT_LE(v.worstAcceptLow, v.worstAccept);
    EXPECT_GE(v.highestRejectHigh, v.highestReject);
    EXPECT_LE(v.surelyMarginDb, v.marginDb);
    EXPECT_TRUE(!v.surely || v.met);
  }
}

TEST(ReceiverLimits, TonesToRejectCoverTheWholeBand) {
  // The 2500 Hz table's bits are unbalanced: it answers a constant input
  // (and one at half the sampling rate) with 0.707, as strongly as its own
  // tone. Tones far outside the reject band must be tried too, and one of
  // them is the highest rejected.
  const LimitsVerdict v = Limits(2500, 2500, 1, 1000, 0, 2500);
  EXPECT_FALSE(v.met);
  EXPECT_GT(v.highestReject, 0.6);
  EXPECT_TRUE(v.highestRejectHz < 20 || v.highestRejectHz > 4980) << v.highestRejectHz;
}

TEST(ReceiverLimits, TheCoveringSetLeavesEveryAcceptedToneWithinHalfAStep) {
  // +-1.5 % of 1477 Hz is 1454.845 to 1499.155 Hz.
  struct Case {
    int step;
    std::vector<double> hz;
  };
  const Case cases[] = {
      {1, {}},  // 45 tables, 1455 to 1499
      {10, {1457, 1467, 1477, 1487, 1497}},
      {20, {1457, 1477, 1497}},
      {21, {1456, 1477, 1498}},
      {44, {1433, 1477, 1521}},
      {45, {1477}},
  };
  for (const Case& c : cases) {
    std::vector<double> hz(ResponseTablesMaxForLimits);
    const long count = CoveringTables(1477, 1.5, c.step, hz.data());
    hz.resize(static_cast<std::size_t>(count));
    if (!c.hz.empty()) EXPECT_EQ(hz, c.hz) << "step " << c.step;
    // Every tone of the band within step/2 of a table, and not so without
    // either end table.
    for (double g = 1454.845; g <= 1499.155; g += 0.01) {
      double nearest = 1e9;
      for (double f : hz) nearest = std::fmin(nearest, std::fabs(g - f));
      ASSERT_LE(nearest, c.step / 2.0 + 1e-9) << "step " << c.step << ", " << g << " Hz";
    }
    if (count > 1) {
      EXPECT_GT(hz[1] - 1454.845, c.step / 2.0) << "step " << c.step;
      EXPECT_GT(1499.155 - hz[hz.size() - 2], c.step / 2.0) << "step " << c.step;
    }
  }
}

}  // namespace
