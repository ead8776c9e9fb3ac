// The pieces of a response plot: a table's curve (the mean response, and
// the band from the lowest to the highest over the phases), the marks of its
// lobes and its highest spur, lines at the tables' tones, and half and a
// quarter of the sampling rate where the plot reaches them.
#pragma once

#include "response/ResponseReport.h"
#include "response/SvgPlot.h"

// The marks' colour, and the colours of up to CurveColourCount curves.
inline constexpr const char* MarkColour = "#d62728";
inline constexpr int CurveColourCount = 8;
extern const char* const CurveColours[CurveColourCount];

// How a response R is drawn: as it is (0 to top), or in dB, 20 log10 R,
// from floor (below 0; anything lower drawn at it) to 0 dB.
struct ResponseLevels {
  bool decibels = true;
  double floor = -40;
  double top = 1;
};
// Where R lies on the plot's value axis.
double LevelOf(const ResponseLevels& levels, double r);
// The value range of a plot of responses.
double LevelMin(const ResponseLevels& levels);
double LevelMax(const ResponseLevels& levels);
// The title of that axis: "mean response R" or "mean response, dB (20 log10 R)".
const char* LevelTitle(const ResponseLevels& levels);

// The curve of the responses row[0..grid.count-1] (borrowed) in area, in colour.
void SvgSeries(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const InputGrid& grid,
               const ResponsePoint* row, const char* colour);
// The curve of table (of report r, borrowed) in area, in colour.
void SvgCurve(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const ResponseReport& r, long table,
              const char* colour);
// The marks of table: its half-power width, its first minima (nulls or
// minima), its highest side lobe within the inputs.
void SvgLobeMarks(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const ResponseReport& r, long table);
// A thin dotted line at frequency f Hz in colour, when the area holds it;
// named (label, may be null) beside it at the height labelY.
void SvgToneLine(TextSink& sink, const PlotArea& a, double f, const char* colour, const char* label, double labelY);
// Half the sampling rate and its multiples within the area (up to 20 of
// them), dashed lines in colour, and a quarter of it and its odd multiples,
// dotted; named along them, inside the area, when labels; answers whether
// a multiple of half the sampling rate was drawn.
bool SvgFolds(TextSink& sink, const PlotArea& a, const ResponseReport& r, const char* colour, bool labels);
// The largest mean (or, highest, the largest maximum) of the tables
// first..last, rounded up to a fifth, at least 1: the top of a plot.
double ResponseScale(const ResponseReport& r, long first, long last, bool highest);
