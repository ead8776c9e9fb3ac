// The heat map of a set's responses: every table (a row) against every
// input (a column), the colour the mean response, and its colour scale.
#pragma once

#include "response/ResponseReport.h"
#include "response/SvgCurves.h"
#include "response/SvgPlot.h"

// The map of report r (borrowed) in area a, colours over the levels: a cell
// per pixel or fewer (the highest of the responses it covers), runs of one
// colour as one rectangle; the half-power points over it, a mark across
// each table's row where the rows are tall enough to tell the marks apart,
// else two lines through the low points and the high points.
// heatLevel is the caller's working storage of the cells' colours.
inline constexpr int HeatColumns = 820;
inline constexpr int HeatRows = 400;
using HeatCells = unsigned char[HeatRows][HeatColumns];
void SvgHeatMap(TextSink& sink, const PlotArea& a, const ResponseReport& r, const ResponseLevels& levels,
                HeatCells& heatLevel);
// Whether the map in area a marks the half-power points of each table (its
// rows tall enough), rather than drawing lines through them.
bool HeatMapMarksEach(const PlotArea& a, const ResponseReport& r);
// The colour scale of the levels at x from top, height pixels high.
void SvgColourBar(TextSink& sink, double x, double top, double height, const ResponseLevels& levels);
