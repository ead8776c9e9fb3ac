// The pieces of an SVG chart: an area mapping two ranges of values onto
// pixels, its axes with ticks, texts, and the colours of a heat map.
#pragma once

#include "response/TextSink.h"

struct PlotArea {
  double left = 0, top = 0, width = 0, height = 0;  // pixels
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;    // values at the edges
  bool logY = false;  // y values are log10 of what the axis shows: decades as ticks
};

double PlotX(const PlotArea& a, double x);
double PlotY(const PlotArea& a, double y);

// The step of the ticks over span: 1, 2 or 5 times a power of ten, the
// smallest that gives at most maxTicks steps.
double TickStep(double span, int maxTicks);
// The decimals that tell multiples of step apart (0 for a step of 1 or more).
int TickDecimals(double step);

// Draws the area's frame, light grid lines at the ticks of both axes (at
// most xTicks and yTicks steps; faint white ones overColour, for drawing
// over a heat map), the tick labels, and the axes' titles (either may be
// null). On a log axis the y ticks are the decades, labelled 10^y.
void SvgAxes(TextSink& sink, const PlotArea& a, int xTicks, int yTicks, bool overColour, const char* xTitle,
             const char* yTitle);

// A text at x, y: anchor "start", "middle" or "end"; text escaped;
// attributes (may be empty) added to the element as they stand.
void SvgText(TextSink& sink, double x, double y, const char* anchor, int size, const char* text,
             const char* attributes);

// The colour of value (0 to 1) on a perceptually even scale from dark
// violet through blue and green to yellow, as "#rrggbb" into hex.
void HeatColour(double value, char (&hex)[8]);
