// The pictures of the response in real conditions: one chart of a few
// lines against one axis (the miss probability and the wrong table's
// against SNR, the response against twist or duration), each line with an
// optional band (its spread or its interval) and point markers, and a
// horizontal mark (1 - 0.99, or the threshold). Every text lies outside the
// plotting area: the legend below it, the mark's name in the right margin.
#pragma once

#include "response/TextSink.h"

inline constexpr int ChartLinesMax = 3;
inline constexpr int ChartPointsMax = 256;

struct ChartLine {
  double y[ChartPointsMax];
  bool band = false;  // low..high around the line
  double low[ChartPointsMax];
  double high[ChartPointsMax];
  const char* name = "";     // borrowed
  const char* colour = "#1f77b4";
  bool dashed = false;
  bool markers = false;      // a dot at each point
};

struct Chart {
  const char* title = "";     // borrowed, all the texts
  const char* subtitle = "";
  const char* xTitle = "";
  const char* yTitle = "";
  double x[ChartPointsMax];
  int points = 0;
  ChartLine lines[ChartLinesMax];
  int lineCount = 0;
  double yMin = 0;            // on a log scale: powers of ten, above 0;
  double yMax = 1;            // values below yMin drawn at it
  bool logY = false;
  double mark = -1;           // a horizontal line at this value, when within the range
  const char* markName = "";
  const char* note = "";      // a last line under the legend (may be empty)
};

// Writes chart (a const Chart*) as a whole SVG document, 900 x 600.
void WriteChartSvg(TextSink& sink, const void* chart);
