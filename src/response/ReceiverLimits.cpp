/*
 * Tests a set of tables against a receiver's limits by simulated trials. CheckLimits takes one
 * nominal tone at a time: it gathers the tables nearest to it, lays out the test tones, lets
 * CountTones count the strongest response in each trial and reads the quantiles. The extremes
 * carry over from one nominal tone to the next and give one verdict. The arrays at file scope are
 * refilled for each nominal tone, so these steps must keep their order and two checks must not
 * overlap. LargestPassingStep repeats the check on sets it builds itself.
 */
#include "response/ReceiverLimits.h"

#include <cmath>

#include "mask/CreateMask.h"
#include "response/Duration.h"
#include "response/Energy.h"

namespace {

constexpr int AcceptTones = 41;
constexpr int RejectSide = 31;
constexpr int ShortTones = 11;
constexpr int TonesMax = AcceptTones + 2 * RejectSide + ShortTones;

struct Tone {
  double hz;
  double ms;
  bool accept;
};

Tone tones[TonesMax];
Wave waves[TonesMax];
ResponseCounts counts[TonesMax];
float noise[HalfSamples];
long owned[ResponseTablesMaxForLimits];

// The tones of nominal f0.
int TonesOf(const LimitsSetup& s, double f0) {
  int n = 0;
  const double a = f0 * s.acceptPercent / 100, r = f0 * s.rejectPercent / 100;
  const double window = 1000 * HalfSamples * s.period, lobes = 3 / (HalfSamples * s.period);
  // Both ends of the band are included: for f0 = 1000 Hz and 1.5%, a is 15 and the tones run from
  // 985 to 1015 Hz, 0.75 Hz apart.
  for (int k = 0; k < AcceptTones; ++k) tones[n++] = {f0 - a + 2 * a * k / (AcceptTones - 1), s.acceptMs, true};
  for (int k = 0; k < RejectSide; ++k) {
    const double d = r + lobes * k / (RejectSide - 1);
    // A tone that would fall below 0 Hz is left out, so the number returned can be less than
    // TonesMax.
    if (f0 - d >= 0) tones[n++] = {f0 - d, window, false};
    tones[n++] = {f0 + d, window, false};
  }
  for (int k = 0; k < ShortTones; ++k) tones[n++] = {f0 - a + 2 * a * k / (ShortTones - 1), s.rejectMs, false};
  return n;
}

// Fills counts[0..toneCount-1] with the strongest of the tables owned[0..ownedCount-1].
void CountTones(const LimitsSetup& s, int toneCount, long ownedCount, NoiseSource& n) {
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
      // The offset is a fraction of the amplitude, so the level scales with the tone.
      in.level = s.offset * s.amplitude;
      in.span = SamplesOf(tones[k].ms, s.period);
      TrialBits(in, noise, n, bits);
      long strongest = 0;
      for (long u = 0; u < ownedCount; ++u) {
        const long e = EnergyFast(s.tables[owned[u]], bits);
        strongest = e > strongest ? e : strongest;
      }
      CountEnergy(counts[k], strongest);
    }
  }
}

}  // namespace

LimitsVerdict CheckLimits(const LimitsSetup& s, NoiseSource& n) {
  LimitsVerdict v;
  // Both start outside the counted responses (0 to 1.5), so the first tone of each kind replaces
  // them.
  v.worstAccept = 2;
  v.highestReject = -1;
  for (int f = 0; f < s.nominalCount; ++f) {
    const double f0 = s.nominal[f];
    long ownedCount = 0;
    for (long i = 0; i < s.count && ownedCount < ResponseTablesMaxForLimits; ++i) {
      int nearest = 0;
      for (int g = 1; g < s.nominalCount; ++g) {
        // The comparison is strict, so a table midway between two nominal tones goes to the one
        // listed first.
        if (std::fabs(s.tableHz[i] - s.nominal[g]) < std::fabs(s.tableHz[i] - s.nominal[nearest])) nearest = g;
      }
      if (nearest == f) owned[ownedCount++] = i;
    }
    if (ownedCount == 0 && v.emptyNominal < 0) v.emptyNominal = f;
    const int toneCount = TonesOf(s, f0);
    CountTones(s, toneCount, ownedCount, n);
    for (int k = 0; k < toneCount; ++k) {
      if (tones[k].accept) {
        const double q = ownedCount == 0 ? 0 : QuantileOf(counts[k], 0.01);
        if (q < v.worstAccept) {
          v.worstAccept = q;
          v.worstAcceptHz = tones[k].hz;
          v.worstAcceptMs = tones[k].ms;
        }
      } else {
        const double q = ownedCount == 0 ? 0 : QuantileOf(counts[k], 0.99);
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
  v.marginDb = v.worstAccept > 0 ? 20 * std::log10(v.worstAccept / lower) : -INFINITY;
  // With lower = 0.36 and a worst accept of 0.64 the threshold is sqrt(0.2304) = 0.48 and the
  // margin 5.0 dB.
  v.threshold = v.met ? std::sqrt(lower * v.worstAccept) : lower;
  return v;
}

int LargestPassingStep(const LimitsSetup& setup, double f0, int maxStep, NoiseSource& n) {
  static PackedTable tables[ResponseTablesMaxForLimits];
  static double hz[ResponseTablesMaxForLimits];
  const double centre = std::floor(f0 + 0.5);
  for (int step = 1; step <= maxStep; ++step) {
    // For f0 = 1000 Hz, 1.5% and step 4, 15 / 4 rounds to 4: nine tables, 984 to 1016 Hz.
    const long reach = static_cast<long>(std::floor(f0 * setup.acceptPercent / 100 / step + 0.5));
    if (2 * reach + 1 > ResponseTablesMaxForLimits) continue;
    long count = 0;
    for (long k = -reach; k <= reach; ++k) {
      const double f = centre + static_cast<double>(k) * step;
      // CreateMask takes the frequency as 16 bits, so one outside that range gets no table.
      if (f < 0 || f > 65535) continue;
      ToneMask mask;
      CreateMask(static_cast<std::uint16_t>(f), setup.period, mask);
      PackTable(mask, tables[count]);
      hz[count++] = f;
    }
    LimitsSetup s = setup;
    s.tables = tables;
    s.tableHz = hz;
    s.count = count;
    s.nominal = &f0;
    s.nominalCount = 1;
    if (!CheckLimits(s, n).met) return step - 1;
  }
  return maxStep;
}
