// The pieces of a response plot: a table's curve (the mean response, and
// the band from the lowest to the highest over the phases), the marks of its
// lobes and its highest spur, lines at the tables' tones, and half and a
// quarter of the sampling rate where the plot reaches them.
#pragma once

#include <cstddef>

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
// The marks of table: its half-power width (a bar), its first minima
// (dashed lines), its highest side lobe within the inputs (a circle); no
// text inside the area.
void SvgLobeMarks(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const ResponseReport& r, long table);
// Their words, for two lines outside the area, into text (size bytes): the
// width and the minima, or (sideLobe) the side lobe, its level on the
// plot's axis and below the table's peak; empty when there is none.
void LobeKey(const ResponseLevels& levels, const ResponseReport& r, long table, bool sideLobe, char* text,
             std::size_t size);
// A response r as the axis shows it, and how far below peak it lies:
// "-11.4 dB (9.6 dB below the peak)".
void LevelText(const ResponseLevels& levels, double r, double peak, char* text, std::size_t size);
// A thin dotted line at frequency f Hz in colour, when the area holds it.
void SvgToneLine(TextSink& sink, const PlotArea& a, double f, const char* colour);
// Half the sampling rate and its multiples within the area (up to 20 of
// them), dashed lines in colour, and a quarter of it and its odd
// multiples, dotted; answers whether a multiple of half the sampling rate
// was drawn. (Their names go in the picture's notes.)
bool SvgFolds(TextSink& sink, const PlotArea& a, const ResponseReport& r, const char* colour);
// Whether SvgFolds draws any line in the area.
bool ReachesAQuarter(const PlotArea& a, const ResponseReport& r);
// The largest mean (or, highest, the largest maximum) of the tables
// first..last, rounded up to a fifth, at least 1: the top of a plot.
double ResponseScale(const ResponseReport& r, long first, long last, bool highest);
