// The pictures of the response in real conditions: one chart of a few
// lines against one axis (detection probability against SNR, response
// against twist or duration), with a band around the first line and a
// horizontal mark (0.99, or the threshold).
#pragma once

#include "response/TextSink.h"

inline constexpr int ChartLinesMax = 3;
inline constexpr int ChartPointsMax = 256;

struct ChartLine {
  double y[ChartPointsMax];
  const char* name = "";     // borrowed
  const char* colour = "#1f77b4";
  bool dashed = false;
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
  bool band = false;          // low..high around lines[0]
  double low[ChartPointsMax];
  double high[ChartPointsMax];
  double yMax = 1;
  double mark = -1;           // a horizontal line at this value, when 0 or above
  const char* markName = "";
};

// Writes chart (a const Chart*) as a whole SVG document, 900 x 560.
void WriteChartSvg(TextSink& sink, const void* chart);
