// The heat map of a set's responses: every table (a row) against every
// input (a column), the colour the mean response, and its colour scale.
#pragma once

#include "response/ResponseReport.h"
#include "response/SvgPlot.h"

// The map of report r (borrowed) in area a, colours from 0 to scale: at
// most a cell per pixel (the highest of the responses it covers), runs of
// one colour as one rectangle; each table's half-power points over it.
void SvgHeatMap(TextSink& sink, const PlotArea& a, const ResponseReport& r, double scale);
// The colour scale, 0 to scale, at x from top, height pixels high.
void SvgColourBar(TextSink& sink, double x, double top, double height, double scale);
