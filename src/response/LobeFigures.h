// What one table's response curve says: where its main lobe is, how wide,
// and how high its side lobes rise; and the same over a set.
//
// All of it from the mean response over the input phases on the grid:
//  - the peak: the largest mean within half a lobe, 1/(1024 period), of
//    the table's frequency f (none when the grid has no input there);
//  - the half-power points: on either side of the peak, where the mean
//    first falls below peak / sqrt(2) (linear between the grid's inputs);
//  - the nulls: going on outwards, the lowest mean before the curve rises
//    again by a tenth of the peak (the first side lobe);
//  - the highest side lobe: the largest mean outside the main lobe, and
//    outside the main lobes of the table's aliases (k / period +- f, which
//    the table answers as strongly as f itself), in dB below the peak.
// A figure whose place the grid does not reach is not found.
#pragma once

#include "response/ResponseSweep.h"

struct LobeFigures {
  bool peakFound = false;
  long peakIndex = 0;
  float peak = 0;
  bool halfPowerFound = false;  // both points
  double halfPowerLow = 0, halfPowerHigh = 0;
  bool nullLowFound = false, nullHighFound = false;
  long nullLowIndex = 0, nullHighIndex = 0;
  bool sideLobeFound = false;
  long sideLobeIndex = 0;
  float sideLobe = 0;
};

// The figures of the table of frequency f sampled every period seconds,
// from its responses row[0..grid.count-1] (borrowed).
void FindLobes(double f, double period, const InputGrid& grid, const ResponsePoint* row, LobeFigures& lobes);

// 20 log10(value / reference): how far value lies below reference, in dB.
double DecibelsBelow(double value, double reference);

// The figures of a set, over its tables' figures.
struct SetFigures {
  long widths = 0;  // tables whose half-power points were found
  double widthMin = 0, widthMax = 0, widthMean = 0;
  long nulls = 0;  // tables whose nulls were both found
  double nullBelowMean = 0, nullAboveMean = 0;  // f - low null, high null - f
  bool sideLobeFound = false;
  long sideLobeTable = 0;  // the table whose side lobe is highest (relative to its peak)
  double sideLobeDb = 0;   // that side lobe below that table's peak
};

// Over the count tables' figures lobes (borrowed), the first of frequency
// begFreq, each the step above the one before, on grid.
SetFigures FiguresOfSet(const LobeFigures* lobes, long count, double begFreq, double step, const InputGrid& grid);
