/*
 * Reads a table's mean response curve outwards from its peak. FindLobes walks down both sides to
 * the half-power points, goes on from there to the first minima, and uses the distance to the
 * farther one to keep the main lobe and its aliases out of the side-lobe search. Each stage starts
 * from what the one before left, so their order matters. FiguresOfSet then condenses the results
 * over a set, counting for each figure only the tables that have it.
 */
#include "response/LobeFigures.h"

#include <cmath>

namespace {

// How far g lies from the nearest of k / period + f (k a whole number other
// than 0) and k / period - f (any k), in Hz.
double FromAliases(double g, double f, double period) {
  // In units of 1 / period, so that the aliases lie at whole numbers. With f = 1000 Hz and a
  // period of 1/8000 s, g = 7000 Hz makes above exactly 1, a distance of 0.
  const double below = (g - f) * period, above = (g + f) * period;
  double kBelow = std::nearbyint(below);
  // Here k = 0 is the table's own frequency, not an alias, so the nearest other whole number is
  // taken.
  if (kBelow == 0) kBelow = below < 0 ? -1 : 1;
  return std::fmin(std::fabs(above - std::nearbyint(above)), std::fabs(below - kBelow)) / period;
}

// The input where the mean crosses level between the grid's inputs i and
// i + 1 (one above it, one below).
double Crossing(const InputGrid& grid, const ResponsePoint* row, long i, double level) {
  const double a = row[i].mean, b = row[i + 1].mean;
  const double w = a == b ? 0.5 : (level - a) / (b - a);
  return InputAt(grid, i) + w * grid.step;
}

// From start going by dir (-1 or 1): the index of the lowest mean before the
// curve rises above it by rise; false when the grid ends first.
bool NullFrom(const ResponsePoint* row, long count, long start, int dir, float rise, long* at) {
  long lowest = start;
  for (long i = start; i >= 0 && i < count; i += dir) {
    if (row[i].mean < row[lowest].mean) lowest = i;
    // With a rise of 0.09 and a lowest mean of 0.03, the minimum counts once a later mean passes
    // 0.12; smaller ripples are walked over.
    if (row[i].mean > row[lowest].mean + rise) {
      *at = lowest;
      return true;
    }
  }
  return false;
}

}  // namespace

// Negative for a value under the reference: 0.1 against 1 gives -20.
double DecibelsBelow(double value, double reference) { return 20 * std::log10(value / reference); }

void FindLobes(double f, double period, const InputGrid& grid, const ResponsePoint* row, LobeFigures& lobes) {
  // This clears spur too, so a spur must be filled in after this call.
  lobes = LobeFigures();
  const double lobe = 1 / (512 * period);
  lobes.halfWidth = lobe;
  for (long i = 0; i < grid.count; ++i) {
    if (std::fabs(InputAt(grid, i) - f) > lobe / 2) continue;
    if (!lobes.peakFound || row[i].mean > lobes.peak) {
      lobes.peakFound = true;
      lobes.peakIndex = i;
      lobes.peak = row[i].mean;
    }
  }
  if (!lobes.peakFound) return;

  const float half = static_cast<float>(lobes.peak / std::sqrt(2.0));
  long low = lobes.peakIndex, high = lobes.peakIndex;
  while (low > 0 && row[low].mean >= half) --low;
  while (high + 1 < grid.count && row[high].mean >= half) ++high;
  // Either walk may also have stopped at the end of the grid, still at or above half.
  lobes.halfPowerFound = row[low].mean < half && row[high].mean < half;
  if (lobes.halfPowerFound) {
    lobes.halfPowerLow = Crossing(grid, row, low, half);
    // high is the first input below half, so the crossing lies between it and the input before.
    lobes.halfPowerHigh = Crossing(grid, row, high - 1, half);
  }

  const float rise = lobes.peak / 10;
  lobes.nullLowFound = row[low].mean < half && NullFrom(row, grid.count, low, -1, rise, &lobes.nullLowIndex);
  lobes.nullHighFound = row[high].mean < half && NullFrom(row, grid.count, high, 1, rise, &lobes.nullHighIndex);
  const float deep = static_cast<float>(lobes.peak * NullDepth);
  lobes.nullLowDeep = lobes.nullLowFound && row[lobes.nullLowIndex].mean <= deep;
  lobes.nullHighDeep = lobes.nullHighFound && row[lobes.nullHighIndex].mean <= deep;

  double width = lobe;
  if (lobes.nullLowFound) width = f - InputAt(grid, lobes.nullLowIndex);
  if (lobes.nullHighFound) width = std::fmax(width, InputAt(grid, lobes.nullHighIndex) - f);
  lobes.halfWidth = width;
  for (long i = 0; i < grid.count; ++i) {
    // A side whose minimum was not found is left out, since where its main lobe ends is unknown.
    const bool beyondLow = lobes.nullLowFound && i < lobes.nullLowIndex;
    const bool beyondHigh = lobes.nullHighFound && i > lobes.nullHighIndex;
    if (!beyondLow && !beyondHigh) continue;
    if (FromAliases(InputAt(grid, i), f, period) < width) continue;
    if (!lobes.sideLobeFound || row[i].mean > lobes.sideLobe) {
      lobes.sideLobeFound = true;
      lobes.sideLobeIndex = i;
      lobes.sideLobe = row[i].mean;
    }
  }
}

double PeakOffset(const LobeFigures& lobes, double f, const InputGrid& grid) {
  return InputAt(grid, lobes.peakIndex) - f;
}

SetFigures FiguresOfSet(const LobeFigures* lobes, long count, double begFreq, double step, const InputGrid& grid) {
  SetFigures s;
  for (long i = 0; i < count; ++i) {
    const LobeFigures& l = lobes[i];
    const double f = begFreq + static_cast<double>(i) * step;
    if (l.halfPowerFound) {
      const double w = l.halfPowerHigh - l.halfPowerLow;
      // The first width sets both extremes; the initial 0 would otherwise stay the minimum.
      s.widthMin = s.widths == 0 ? w : std::fmin(s.widthMin, w);
      s.widthMax = s.widths == 0 ? w : std::fmax(s.widthMax, w);
      s.widthMean += w;
      ++s.widths;
    }
    // Both sides or neither, so that the two means cover the same tables.
    if (l.nullLowFound && l.nullHighFound) {
      s.nullBelowMean += f - InputAt(grid, l.nullLowIndex);
      s.nullAboveMean += InputAt(grid, l.nullHighIndex) - f;
      ++s.nulls;
      if (l.nullLowDeep && l.nullHighDeep) ++s.deepNulls;
    }
    if (l.peakFound) {
      const double offset = PeakOffset(l, f, grid);
      s.offsetMin = s.peaks == 0 ? offset : std::fmin(s.offsetMin, offset);
      s.offsetMax = s.peaks == 0 ? offset : std::fmax(s.offsetMax, offset);
      ++s.peaks;
    }
    if (l.spur.found && l.peakFound) {
      const double db = DecibelsBelow(l.spur.mean, l.peak);
      if (!s.spurFound || db > s.spurDb) {
        s.spurFound = true;
        s.spurTable = i;
        s.spurDb = db;
      }
    }
  }
  if (s.widths > 0) s.widthMean /= static_cast<double>(s.widths);
  if (s.nulls > 0) {
    s.nullBelowMean /= static_cast<double>(s.nulls);
    s.nullAboveMean /= static_cast<double>(s.nulls);
  }
  return s;
}
