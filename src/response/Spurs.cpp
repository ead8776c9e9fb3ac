/*
 * Finds each table's strongest response away from its main lobe and names its cause. FindSpurs
 * sweeps the band coarsely for all tables at once, refines around each table's highest and has
 * LabelSpur name the final place; SpursFromSideLobes labels a side lobe found earlier, without
 * computing responses. Both write into the caller's LobeFigures, whose main lobe or side lobe must
 * be filled in before. Labels rest on folded frequencies and on the count of ones in the table's
 * bits, and SpurText puts them into words.
 */
#include "response/Spurs.h"

#include <cmath>
#include <cstdio>

#include "Limits.h"
#include "response/Energy.h"

namespace {

// Whether the input g lies outside the main lobe of the table of f.
bool AwayFromMainLobe(double g, double f, double period, const LobeFigures& l) {
  // The tone is folded because g stays within 0 to half the sampling rate. An input exactly
  // halfWidth away already counts as outside.
  return std::fabs(g - Folded(f, period, nullptr)) >= l.halfWidth;
}

// The mean response of one table to g.
float MeanAt(const double (&t)[HalfSamples], const PackedTable& table, double g, int phases) {
  // Room for ResponsePhasesMax phases; phases must not exceed it.
  PackedBits bits[ResponsePhasesMax];
  InputBits(t, g, phases, bits);
  ResponsePoint p;
  RespondTables(&table, 1, bits, phases, &p, 1);
  return p.mean;
}

}  // namespace

double Folded(double x, double period, long* k) {
  const double turns = x * period;
  // 5500 Hz at 0.0001 s makes 0.55 turns per sample; the nearest whole is 1, and 0.45 / 0.0001
  // gives 4500 Hz. Exactly between two whole numbers the rounding decides k, but not the result.
  const double nearest = std::nearbyint(turns);
  if (k != nullptr) *k = static_cast<long>(nearest);
  return std::fabs(turns - nearest) / period;
}

BitBalance BalanceOf(const PackedTable& t) {
  BitBalance b{};
  constexpr std::uint64_t Even = 0xAAAAAAAAAAAAAAAAu;  // samples 0, 2, ...: bits 63, 61, ...
  for (int w = 0; w < PackedWords; ++w) {
    b.sine[0] += PopcountOf(t.sine[w] & Even);
    b.sine[1] += PopcountOf(t.sine[w] & ~Even);
    b.cosine[0] += PopcountOf(t.cosine[w] & Even);
    b.cosine[1] += PopcountOf(t.cosine[w] & ~Even);
  }
  return b;
}

double ConstantAnswer(const BitBalance& b) {
  // Ones at 128 sine and 128 cosine samples give -256 for both, so R = 362 / 512, about 0.71; 256
  // ones each give 0.
  return std::hypot(2.0 * (b.sine[0] + b.sine[1]) - HalfSamples, 2.0 * (b.cosine[0] + b.cosine[1]) - HalfSamples) /
         HalfSamples;
}

double HalfRateAnswer(const BitBalance& b) {
  // An alternating input agrees with ones at even samples and zeros at odd ones, or the reverse,
  // so only the difference counts: 0 and 128 ones give -256.
  return std::hypot(2.0 * (b.sine[0] - b.sine[1]), 2.0 * (b.cosine[0] - b.cosine[1])) / HalfSamples;
}

bool Unbalanced(const BitBalance& b) { return ConstantAnswer(b) >= NullDepth || HalfRateAnswer(b) >= NullDepth; }

SpurLabel LabelSpur(double g, double f, double period, double tolerance, const BitBalance& b) {
  SpurLabel best;
  best.balance = b;
  // Both ends of the band are tested first, so a strong imbalance is named even where a harmonic
  // or alias would also meet.
  if (g <= tolerance && ConstantAnswer(b) >= NullDepth) {
    best.kind = SpurKind::Constant;
    return best;
  }
  if (std::fabs(g - 1 / (2 * period)) <= tolerance && HalfRateAnswer(b) >= NullDepth) {
    best.kind = SpurKind::HalfRate;
    return best;
  }
  int bestOrder = SpurOrderMax + 1;
  for (int m = 1; m <= SpurOrderMax; m += 2) {
    for (int n = 1; m * n <= SpurOrderMax; n += 2) {
      if (m * n > bestOrder) continue;
      const double mg = m * g, nf = n * f;
      SpurKind kind;
      // m = n = 1 as they are is the main lobe, not a spur.
      if (std::fabs(mg - nf) <= tolerance && m * n > 1) {
        kind = SpurKind::Harmonic;
      } else if (std::fabs(mg - nf) > tolerance &&
                 std::fabs(Folded(mg, period, nullptr) - Folded(nf, period, nullptr)) <= tolerance) {
        kind = SpurKind::Alias;
      } else {
        continue;
      }
      // At equal m x n only a harmonic replaces an alias; otherwise the pair found first stays,
      // the one with the smaller m.
      if (m * n == bestOrder && !(kind == SpurKind::Harmonic && best.kind == SpurKind::Alias)) continue;
      best = SpurLabel{kind, n, m, b};
      bestOrder = m * n;
    }
  }
  return best;
}

void SpurText(const SpurLabel& label, double g, double f, double period, char* text, std::size_t size) {
  const int m = label.input, n = label.table;
  const BitBalance& b = label.balance;
  if (label.kind == SpurKind::SideLobe) {
    std::snprintf(text, size, "side lobe");
  } else if (label.kind == SpurKind::Constant) {
    std::snprintf(text, size, "a constant input: the table's bits are unbalanced (ones at %d of 512 sine and %d of 512 "
                  "cosine samples)", b.sine[0] + b.sine[1], b.cosine[0] + b.cosine[1]);
  } else if (label.kind == SpurKind::HalfRate) {
    std::snprintf(text, size, "half the sampling rate: the table's even and odd samples are unbalanced (ones at %d "
                  "and %d of 256 sine, %d and %d of 256 cosine samples)", b.sine[0], b.sine[1], b.cosine[0], b.cosine[1]);
  } else if (m == 1 && label.kind == SpurKind::Harmonic) {
    std::snprintf(text, size, "harmonic, %df = %.10g Hz", n, n * f);
  } else if (m == 1) {
    char times[12] = "";
    if (n > 1) std::snprintf(times, sizeof times, "%d", n);
    std::snprintf(text, size, "alias, %sf = %.10g Hz folds to %.6g Hz", times, n * f, Folded(n * f, period, nullptr));
  } else {
    char nf[12] = "";
    if (n > 1) std::snprintf(nf, sizeof nf, "%d", n);
    std::snprintf(text, size, "%s, %d x %.5g Hz = %.5g Hz meets %sf%s",
                  label.kind == SpurKind::Harmonic ? "harmonic" : "alias", m, g, m * g, nf,
                  label.kind == SpurKind::Harmonic ? "" : ", folded");
  }
}

// One input more than steps, so that both ends are included. At 0.0001 s the step is 5000 / 2048,
// about 2.44 Hz.
InputGrid SpurGrid(double period) { return InputGrid{0, 1 / (2 * period) / SpurSteps, SpurSteps + 1}; }

void FindSpurs(const PackedTable* tables, long count, double begFreq, double step, double period, int phases,
               LobeFigures* lobes, long keep, ResponsePoint* kept) {
  double t[HalfSamples];
  SampleTimes(period, t);
  const InputGrid grid = SpurGrid(period);
  const double half = 1 / (2 * period), coarse = grid.step;
  PackedBits bits[ResponsePhasesMax];
  ResponsePoint spurColumn[SpurTablesMax];  // every table's response to one input, as the search goes
  for (long i = 0; i < count; ++i) {
    lobes[i].spur = SpurFigures();
    lobes[i].balance = BalanceOf(tables[i]);
  }
  for (long s = 0; s < grid.count; ++s) {
    const double g = InputAt(grid, s);
    InputBits(t, g, phases, bits);
    RespondTables(tables, count, bits, phases, spurColumn, 1);
    if (kept != nullptr) kept[s] = spurColumn[keep];
    for (long i = 0; i < count; ++i) {
      SpurFigures& spur = lobes[i].spur;
      const double f = begFreq + static_cast<double>(i) * step;
      if (!AwayFromMainLobe(g, f, period, lobes[i])) continue;
      // The first input outside the main lobe is taken whatever its mean; later ones must be
      // higher, so of equals the lowest frequency stays. The label waits until the place is final.
      if (!spur.found || spurColumn[i].mean > spur.mean) spur = SpurFigures{true, g, spurColumn[i].mean, SpurLabel()};
    }
  }
  // Around each table's highest, finer.
  for (long i = 0; i < count; ++i) {
    SpurFigures& spur = lobes[i].spur;
    if (!spur.found) continue;
    const double f = begFreq + static_cast<double>(i) * step, around = spur.at;
    // Tenths of a coarse step, out to both neighbours. They are counted from around, not spur.at,
    // which moves during the loop; j = 0 is already known.
    for (int j = -10; j <= 10; ++j) {
      const double g = around + j * coarse / 10;
      if (j == 0 || g < 0 || g > half || !AwayFromMainLobe(g, f, period, lobes[i])) continue;
      const float mean = MeanAt(t, tables[i], g, phases);
      if (mean > spur.mean) {
        spur.at = g;
        spur.mean = mean;
      }
    }
    // The tolerance is four coarse steps, about 9.8 Hz at 0.0001 s.
    spur.label = LabelSpur(spur.at, f, period, 1 / (1024 * period), lobes[i].balance);
  }
}

void SpursFromSideLobes(const PackedTable* tables, long count, double begFreq, double step, double period,
                        const InputGrid& grid, LobeFigures* lobes) {
  for (long i = 0; i < count; ++i) {
    LobeFigures& l = lobes[i];
    l.spur = SpurFigures();
    l.balance = BalanceOf(tables[i]);
    // Without a side lobe the spur stays not found, but the balance is still set.
    if (!l.sideLobeFound) continue;
    // The grid must be the one sideLobeIndex was found on.
    const double f = begFreq + static_cast<double>(i) * step, g = InputAt(grid, l.sideLobeIndex);
    l.spur = SpurFigures{true, g, l.sideLobe, LabelSpur(g, f, period, 1 / (1024 * period), l.balance)};
  }
}
