// What one table's response curve says: where its main lobe is, how wide,
// and how high its side lobes rise; and the same over a set.
//
// All of it from the mean response over the input phases on the grid:
//  - the peak: the largest mean within half a lobe, 1/(1024 period), of
//    the table's frequency f (none when the grid has no input there);
//  - the half-power points: on either side of the peak, where the mean
//    first falls below peak / sqrt(2) (linear between the grid's inputs);
//  - the peak's offset: the peak's input less f (to the grid's step);
//  - the first minima: going on outwards, the lowest mean before the curve
//    rises again by a tenth of the peak (the first side lobe); a minimum is
//    a null when its mean is at most NullDepth of the peak (26 dB below
//    it or more, about what noise alone gives: its mean R is
//    sqrt(pi / 1024) = 0.055);
//  - the highest side lobe: the largest mean outside the main lobe, and
//    outside the main lobes of the table's aliases (k / period +- f, which
//    the table answers as strongly as f itself), in dB below the peak.
// A figure whose place the grid does not reach is not found.
#pragma once

#include "response/ResponseSweep.h"

inline constexpr double NullDepth = 0.05;

// A table's ones at its even and its odd samples (256 of each), sine and
// cosine (Spurs.h): balanced bits hold half of each. (Zero until BalanceOf
// fills it, so that arrays of the figures stay zero-initialised storage.)
struct BitBalance {
  int sine[2];
  int cosine[2];
};

// What a response away from the main lobe is (Spurs.h).
enum class SpurKind { SideLobe, Harmonic, Alias, Constant, HalfRate };
struct SpurLabel {
  SpurKind kind = SpurKind::SideLobe;
  int table = 0;  // n: the table's harmonic (Harmonic, Alias)
  int input = 0;  // m: the input's harmonic
  BitBalance balance = {};  // for Constant and HalfRate: the table's bits
};

// The highest response away from the main lobe (Spurs.h).
struct SpurFigures {
  bool found = false;
  double at = 0;  // Hz
  float mean = 0;
  SpurLabel label;
};

struct LobeFigures {
  bool peakFound = false;
  long peakIndex = 0;
  float peak = 0;
  bool halfPowerFound = false;  // both points
  double halfPowerLow = 0, halfPowerHigh = 0;
  bool nullLowFound = false, nullHighFound = false;
  long nullLowIndex = 0, nullHighIndex = 0;
  bool nullLowDeep = false, nullHighDeep = false;  // a null, not only a minimum
  double halfWidth = 0;  // the main lobe's: the farther minimum from f, or 1/(512 period)
  bool sideLobeFound = false;
  long sideLobeIndex = 0;
  float sideLobe = 0;
  SpurFigures spur;
  BitBalance balance = {};  // the table's bits (Spurs.h)
};

// The peak's input less f.
double PeakOffset(const LobeFigures& lobes, double f, const InputGrid& grid);

// The figures of the table of frequency f sampled every period seconds,
// from its responses row[0..grid.count-1] (borrowed).
void FindLobes(double f, double period, const InputGrid& grid, const ResponsePoint* row, LobeFigures& lobes);

// 20 log10(value / reference): how far value lies below reference, in dB.
double DecibelsBelow(double value, double reference);

// The figures of a set, over its tables' figures.
struct SetFigures {
  long widths = 0;  // tables whose half-power points were found
  double widthMin = 0, widthMax = 0, widthMean = 0;
  long nulls = 0;  // tables whose first minima were both found
  long deepNulls = 0;  // of those, tables whose minima are both nulls
  double nullBelowMean = 0, nullAboveMean = 0;  // f - low minimum, high minimum - f
  long peaks = 0;  // tables whose peak was found
  double offsetMin = 0, offsetMax = 0;  // of the peaks from f
  bool spurFound = false;
  long spurTable = 0;  // the table whose spur is highest (relative to its peak)
  double spurDb = 0;       // that spur below that table's peak
};

// Over the count tables' figures lobes (borrowed), the first of frequency
// begFreq, each the step above the one before, on grid.
SetFigures FiguresOfSet(const LobeFigures* lobes, long count, double begFreq, double step, const InputGrid& grid);
