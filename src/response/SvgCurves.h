// The pieces of a response plot: a table's curve (the mean response, and
// the band from the lowest to the highest over the phases), the marks of its
// lobes, and half the sampling rate where the plot reaches it.
#pragma once

#include "response/ResponseReport.h"
#include "response/SvgPlot.h"

// The marks' colour, and the colours of up to CurveColourCount curves.
inline constexpr const char* MarkColour = "#d62728";
inline constexpr int CurveColourCount = 8;
extern const char* const CurveColours[CurveColourCount];

// The curve of table (of report r, borrowed) in area, in colour.
void SvgCurve(TextSink& sink, const PlotArea& a, const ResponseReport& r, long table, const char* colour);
// The marks of table: its half-power width, its nulls, its highest side lobe.
void SvgLobeMarks(TextSink& sink, const PlotArea& a, const ResponseReport& r, long table);
// Half the sampling rate and its multiples within the area (up to 20 of
// them), dashed lines in colour, named along them when labels; answers
// whether any was drawn.
bool SvgFolds(TextSink& sink, const PlotArea& a, const ResponseReport& r, const char* colour, bool labels);
// The largest mean (or, highest, the largest maximum) of the tables
// first..last, rounded up to a fifth, at least 1: the top of a plot.
double ResponseScale(const ResponseReport& r, long first, long last, bool highest);
