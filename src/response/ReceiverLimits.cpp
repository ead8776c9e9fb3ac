/*
 * Judges a set of tables by simulation, one nominal tone after another, and searches for the
 * coarsest set that still passes. For each nominal tone CheckLimits lists the tables it owns,
 * TonesOf lays out the tones to try, CountTones fills one histogram per tone, and the quantiles
 * are folded into the verdict. These steps share the arrays of LimitsWork, which the next nominal
 * tone overwrites, so their order matters. LargestPassingStep builds each set in the same storage
 * and runs CheckLimits on it.
 */
#include "response/ReceiverLimits.h"

#include <cmath>

#include "mask/CreateMask.h"
#include "response/Duration.h"
#include "response/Energy.h"
#include "response/Spurs.h"

namespace {

using Tone = LimitsTone;
constexpr int AcceptTones = LimitsAcceptTones;
constexpr int RejectSide = LimitsRejectSide;
constexpr int BandTones = LimitsBandTones;
constexpr int ShortTones = LimitsShortTones;
constexpr int BandPhases = 16;

// Beyond the reject band and the tones beside it, the BandTones highest
// local maxima of the strongest owned table's largest response, into
// tones[n..]; answers the new count.
int BandTonesOf(const LimitsSetup& s, double f0, double nearest, long ownedCount, int n, LimitsWork& w) {
  Tone* tones = w.tones;
  const long* owned = w.owned;
  ResponsePoint column[ResponseTablesMaxForLimits];
  float strongest[SpurSteps + 1];
  double t[HalfSamples];
  SampleTimes(s.period, t);
  const InputGrid grid = SpurGrid(s.period);
  PackedBits bits[BandPhases];
  for (long i = 0; i < grid.count; ++i) {
    InputBits(t, InputAt(grid, i), BandPhases, bits);
    // Without owned tables this stays 0 over the whole grid, and the only point that can pass as a
    // peak below is the last.
    strongest[i] = 0;
    for (long u = 0; u < ownedCount; ++u) {
      RespondTables(&s.tables[owned[u]], 1, bits, BandPhases, &column[u], 1);
      strongest[i] = column[u].max > strongest[i] ? column[u].max : strongest[i];
    }
  }
  // The highest local maxima, kept by index.
  long kept[BandTones];
  int keptCount = 0;
  for (long i = 0; i < grid.count; ++i) {
    if (std::fabs(InputAt(grid, i) - f0) <= nearest) continue;
    // The comparison is >= on the left but > on the right, so a plateau counts once, at its right
    // end: of 1, 3, 3, 2 only the second 3 is a peak.
    const bool peak = (i == 0 || strongest[i] >= strongest[i - 1]) && (i + 1 == grid.count || strongest[i] > strongest[i + 1]);
    if (!peak) continue;
    if (keptCount < BandTones) {
      kept[keptCount++] = i;
      continue;
    }
    int lowest = 0;
    for (int k = 1; k < keptCount; ++k) lowest = strongest[kept[k]] < strongest[kept[lowest]] ? k : lowest;
    // A newcomer must be strictly higher than the lowest one kept, so among equals the earlier
    // input stays.
    if (strongest[i] > strongest[kept[lowest]]) kept[lowest] = i;
  }
  const double window = 1000 * HalfSamples * s.period;
  for (int k = 0; k < keptCount; ++k) tones[n++] = {InputAt(grid, kept[k]), window, false};
  return n;
}

// The tones of nominal f0.
int TonesOf(const LimitsSetup& s, double f0, long ownedCount, LimitsWork& w) {
  Tone* tones = w.tones;
  int n = 0;
  const double a = f0 * s.acceptPercent / 100, r = f0 * s.rejectPercent / 100;
  const double window = 1000 * HalfSamples * s.period, lobes = 3 / (HalfSamples * s.period);
  // For f0 = 1000 Hz and 1.5% a is 15, and the 41 tones run from 985 to 1015 Hz, 0.75 Hz apart,
  // both edges included.
  for (int k = 0; k < AcceptTones; ++k) tones[n++] = {f0 - a + 2 * a * k / (AcceptTones - 1), s.acceptMs, true};
  for (int k = 0; k < RejectSide; ++k) {
    const double d = r + lobes * k / (RejectSide - 1);
    // MakeWave takes no negative frequency, so a low f0 gets fewer tones here, and toneCount can
    // be less than LimitsTonesMax.
    if (f0 - d >= 0) tones[n++] = {f0 - d, window, false};
    tones[n++] = {f0 + d, window, false};
  }
  n = BandTonesOf(s, f0, r + lobes, ownedCount, n, w);
  for (int k = 0; k < ShortTones; ++k) tones[n++] = {f0 - a + 2 * a * k / (ShortTones - 1), s.rejectMs, false};
  return n;
}

// Fills counts[0..toneCount-1] with the strongest of the tables owned[0..ownedCount-1].
void CountTones(const LimitsSetup& s, int toneCount, long ownedCount, NoiseSource& n, LimitsWork& w) {
  const Tone* tones = w.tones;
  Wave* waves = w.waves;
  ResponseCounts* counts = w.counts;
  const long* owned = w.owned;
  // Zeroed because DrawNoise is skipped when sigma is 0, while TrialBits still reads the vector.
  float noise[HalfSamples] = {};
  double t[HalfSamples];
  SampleTimes(s.period, t);
  for (int k = 0; k < toneCount; ++k) {
    MakeWave(t, tones[k].hz, waves[k]);
    ClearCounts(counts[k]);
  }
  PackedBits bits;
  for (long trial = 0; trial < s.trials; ++trial) {
    if (s.sigma > 0) DrawNoise(n, noise);
    for (int k = 0; k < toneCount; ++k) {
      TrialInput in;
      in.tone = &waves[k];
      in.amplitude = s.amplitude;
      in.sigma = s.sigma;
      in.level = s.offset * s.amplitude;
      in.span = SamplesOf(tones[k].ms, s.period);
      TrialBits(in, noise, n, bits);
      long strongest = 0;
      for (long u = 0; u < ownedCount; ++u) {
        const long e = EnergyFast(s.tables[owned[u]], bits);
        // The maximum is taken within each trial, before counting: the quantiles are those of the
        // best table of the moment, not the best of the tables' own quantiles.
        strongest = e > strongest ? e : strongest;
      }
      CountEnergy(counts[k], strongest);
    }
  }
}

}  // namespace

LimitsVerdict CheckLimits(const LimitsSetup& s, NoiseSource& n, LimitsWork& w) {
  long* owned = w.owned;
  const Tone* tones = w.tones;
  const ResponseCounts* counts = w.counts;
  LimitsVerdict v;
  // Starting values outside what QuantileOf can answer (0.5/512 to 767.5/512), so the first tone
  // of each kind replaces them.
  v.worstAccept = v.worstAcceptLow = 2;
  v.highestReject = v.highestRejectHigh = -1;
  // Half the width of the 95% interval, as a probability: 10000 trials give 0.00195, so the far
  // ends are the quantiles of 0.00805 and 0.99195. At 100 trials it is 0.0195, more than 0.01,
  // hence the clamps to 0 and 1 below.
  const double spread = 1.959963984540054 * std::sqrt(0.01 * 0.99 / static_cast<double>(s.trials));
  for (int f = 0; f < s.nominalCount; ++f) {
    const double f0 = s.nominal[f];
    long ownedCount = 0;
    for (long i = 0; i < s.count && ownedCount < ResponseTablesMaxForLimits; ++i) {
      int nearest = 0;
      for (int g = 1; g < s.nominalCount; ++g) {
        // Strictly nearer, so a table halfway between two nominal tones belongs to the one listed
        // first, and no table has two owners.
        if (std::fabs(s.tableHz[i] - s.nominal[g]) < std::fabs(s.tableHz[i] - s.nominal[nearest])) nearest = g;
      }
      if (nearest == f) owned[ownedCount++] = i;
    }
    if (ownedCount == 0 && v.emptyNominal < 0) v.emptyNominal = f;
    const int toneCount = TonesOf(s, f0, ownedCount, w);
    CountTones(s, toneCount, ownedCount, n, w);
    for (int k = 0; k < toneCount; ++k) {
      if (tones[k].accept) {
        // A nominal tone without tables answers nothing: its response is 0, which brings
        // worstAccept to 0 and the margin to minus infinity.
        const double q = ownedCount == 0 ? 0 : QuantileOf(counts[k], 0.01);
        const double low = ownedCount == 0 ? 0 : QuantileOf(counts[k], std::fmax(0, 0.01 - spread));
        v.worstAcceptLow = std::fmin(v.worstAcceptLow, low);
        if (q < v.worstAccept) {
          v.worstAccept = q;
          v.worstAcceptHz = tones[k].hz;
          v.worstAcceptMs = tones[k].ms;
        }
      } else {
        const double q = ownedCount == 0 ? 0 : QuantileOf(counts[k], 0.99);
        const double high = ownedCount == 0 ? 0 : QuantileOf(counts[k], std::fmin(1, 0.99 + spread));
        v.highestRejectHigh = std::fmax(v.highestRejectHigh, high);
        if (q > v.highestReject) {
          v.highestReject = q;
          v.highestRejectHz = tones[k].hz;
          v.highestRejectMs = tones[k].ms;
        }
      }
    }
  }
  const double lower = std::fmax(s.floor, v.highestReject);
  v.met = v.emptyNominal < 0 && lower < v.worstAccept;
  // With a worst accept of 0.6 and a lower bound of 0.4 the margin is 20 log10(1.5) = 3.5 dB and
  // the threshold sqrt(0.24) = 0.49.
  v.marginDb = v.worstAccept > 0 ? 20 * std::log10(v.worstAccept / lower) : -INFINITY;
  v.threshold = v.met ? std::sqrt(lower * v.worstAccept) : lower;
  const double lowerSurely = std::fmax(s.floor, v.highestRejectHigh);
  v.surely = v.emptyNominal < 0 && lowerSurely < v.worstAcceptLow;
  v.surelyMarginDb = v.worstAcceptLow > 0 ? 20 * std::log10(v.worstAcceptLow / lowerSurely) : -INFINITY;
  return v;
}

long CoveringTables(double f0, double acceptPercent, int step, double* hz) {
  const double centre = std::floor(f0 + 0.5), a = f0 * acceptPercent / 100;
  // For f0 = 697, 1.5% and step 4 the band reaches 10.455 Hz to each side; 10.455/4 - 0.5 = 2.11
  // rounds up to 3, so seven tables run from 685 to 709 Hz.
  const long below = static_cast<long>(std::ceil((centre - (f0 - a)) / step - 0.5));
  const long above = static_cast<long>(std::ceil((f0 + a - centre) / step - 0.5));
  // Checked before anything is written, since hz has room for just that many.
  if (below + above + 1 > ResponseTablesMaxForLimits) return -1;
  long count = 0;
  for (long k = -below; k <= above; ++k) {
    const double f = centre + static_cast<double>(k) * step;
    // The range of std::uint16_t, to which LargestPassingStep converts these whole frequencies.
    if (f >= 0 && f <= 65535) hz[count++] = f;
  }
  return count;
}

PassingStep LargestPassingStep(const LimitsSetup& setup, double f0, int maxStep, NoiseSource& n, LimitsWork& w) {
  PackedTable* tables = w.tables;
  double* hz = w.hz;
  PassingStep out;
  for (int step = 1; step <= maxStep; ++step) {
    const long count = CoveringTables(f0, setup.acceptPercent, step, hz);
    // Goes on instead of stopping, because a larger step needs fewer tables and may fit.
    if (count < 0) continue;
    for (long i = 0; i < count; ++i) {
      ToneMask mask;
      CreateMask(static_cast<std::uint16_t>(hz[i]), setup.period, mask);
      PackTable(mask, tables[i]);
    }
    LimitsSetup s = setup;
    s.tables = tables;
    s.tableHz = hz;
    s.count = count;
    s.nominal = &f0;
    s.nominalCount = 1;
    const LimitsVerdict v = CheckLimits(s, n, w);
    if (!v.met) break;  // (not surely either)
    out.point = step;
    // Grows only from the step just before: if 1 and 2 pass surely, 3 passes only by its estimates
    // and 4 surely again, the answer stays 2.
    if (v.surely && out.surely == step - 1) out.surely = step;
  }
  return out;
}
