#include "response/Threshold.h"

#include <cmath>

#include "response/Energy.h"

namespace {

// The group sizes m1..m4 of a table (Threshold.h).
struct Groups {
  int m[4];
};

Groups GroupsOf(const PackedTable& t) {
  Groups g{{0, 0, 0, 0}};
  for (int w = 0; w < PackedWords; ++w) {
    g.m[0] += PopcountOf(t.sine[w] & t.cosine[w]);
    g.m[1] += PopcountOf(t.sine[w] & ~t.cosine[w]);
    g.m[2] += PopcountOf(~t.sine[w] & t.cosine[w]);
    g.m[3] += PopcountOf(~t.sine[w] & ~t.cosine[w]);
  }
  return g;
}

// Fair bits: U and V depend on n1 alone, so tables of the same n1 share one
// distribution.
bool SameDistribution(const Groups& a, const Groups& b, bool fair) {
  if (fair) return a.m[0] + a.m[3] == b.m[0] + b.m[3];
  return a.m[0] == b.m[0] && a.m[1] == b.m[1] && a.m[2] == b.m[2] && a.m[3] == b.m[3];
}

// P(Bin(m, one) = i), i = 0..m, into p.
void Binomial(int m, double one, double* p) {
  if (one <= 0 || one >= 1) {
    for (int i = 0; i <= m; ++i) p[i] = i == (one <= 0 ? 0 : m);
    return;
  }
  const double lq = std::log(one), lr = std::log1p(-one), lm = std::lgamma(m + 1.0);
  for (int i = 0; i <= m; ++i) p[i] = std::exp(lm - std::lgamma(i + 1.0) - std::lgamma(m - i + 1.0) + i * lq + (m - i) * lr);
}

// P(S_a - S_b = 2 i - (ma + mb)), i = 0..ma+mb, into out: S_a = 2 x - ma,
// S_b = 2 y - mb, so i = x - y + mb.
void Difference(const double* pa, int ma, const double* pb, int mb, double* out) {
  for (int i = 0; i <= ma + mb; ++i) out[i] = 0;
  for (int x = 0; x <= ma; ++x) {
    for (int y = 0; y <= mb; ++y) out[x - y + mb] += pa[x] * pb[y];
  }
}

// work.own: one table's probabilities of each energy step.
void Distribution(const Groups& g, double one, ThresholdWork& w) {
  for (int k = 0; k < 4; ++k) Binomial(g.m[k], one, w.group[k]);
  const int n1 = g.m[0] + g.m[3], n2 = g.m[1] + g.m[2];
  Difference(w.group[0], g.m[0], w.group[3], g.m[3], w.u);
  Difference(w.group[1], g.m[1], w.group[2], g.m[2], w.v);
  for (double& p : w.own) p = 0;
  for (int i = 0; i <= n1; ++i) {
    const long a = 2L * i - n1;
    for (int j = 0; j <= n2; ++j) {
      const long d = 2L * j - n2;
      w.own[(a * a + d * d) / 2] += w.u[i] * w.v[j];
    }
  }
}

// The least step e that a share of at most pfa of p exceeds, and that
// share.
struct Step {
  long e;
  double above;
};
Step LeastStep(const double* p, double pfa) {
  Step s{ThresholdSteps - 1, 0};
  while (s.e > 0 && s.above + p[s.e] <= pfa) s.above += p[s.e--];
  return s;
}

double ThetaOf(long e) { return std::sqrt(4.0 * static_cast<double>(e)) / HalfSamples; }

// work.mixture for the set; calls each(theta of one distribution, tables
// sharing it) once per distinct distribution when pfa is above 0.
template <typename Each>
void Mixture(const PackedTable* tables, long count, double one, double pfa, ThresholdWork& w, Each each) {
  const bool fair = one == 0.5;
  for (double& p : w.mixture) p = 0;
  for (long i = 0; i < count; ++i) {
    const Groups g = GroupsOf(tables[i]);
    bool seen = false;
    for (long k = 0; k < i && !seen; ++k) seen = SameDistribution(GroupsOf(tables[k]), g, fair);
    if (seen) continue;
    long sharing = 0;
    for (long k = i; k < count; ++k) sharing += SameDistribution(GroupsOf(tables[k]), g, fair);
    Distribution(g, one, w);
    const double weight = static_cast<double>(sharing) / static_cast<double>(count);
    for (long e = 0; e < ThresholdSteps; ++e) w.mixture[e] += weight * w.own[e];
    if (pfa > 0) each(ThetaOf(LeastStep(w.own, pfa).e));
  }
}

}  // namespace

double RayleighThreshold(double pfa) { return std::sqrt(-2 * std::log(pfa) / HalfSamples); }

long EnergyLimitOf(double theta) {
  const double e = theta * HalfSamples * theta * HalfSamples;
  return static_cast<long>(std::floor(e * (1 + 1e-12)));
}

NoiseThreshold ExactThreshold(const PackedTable* tables, long count, double pfa, double one, ThresholdWork& w) {
  NoiseThreshold out;
  out.leastOwn = 2;
  out.mostOwn = 0;
  Mixture(tables, count, one, pfa, w, [&](double theta) {
    out.leastOwn = std::fmin(out.leastOwn, theta);
    out.mostOwn = std::fmax(out.mostOwn, theta);
  });
  const Step s = LeastStep(w.mixture, pfa);
  out.energy = 4 * s.e;
  out.theta = ThetaOf(s.e);
  out.exceed = s.above;
  out.rayleigh = RayleighThreshold(pfa);
  return out;
}

double FalseAlarmOf(const PackedTable* tables, long count, double theta, double one, ThresholdWork& w) {
  Mixture(tables, count, one, 0, w, [](double) {});
  const long limit = EnergyLimitOf(theta);
  double above = 0;
  for (long e = ThresholdSteps - 1; 4 * e > limit; --e) above += w.mixture[e];
  return above;
}
