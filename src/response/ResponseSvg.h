// response.svg: the picture of what a detector sees of a set, a
// self-contained SVG (no scripts, no external files).
//
// The curves form: the mean response of each table against the input
// frequency, with the band from its lowest to its highest over the input
// phases, and a dotted line at each table's tone. The heat-map form, for
// sets of many tables: the mean response of every table (rows) to every
// input (columns) in colour, the half-power points of each table drawn over
// it, and below it the curve of the marked table. Both: the responses in dB
// (20 log10 R, down to a floor) or as R; axes in Hz with ticks and titles;
// the half-power width and the highest side lobe of the marked table
// marked, with its first minima (nulls or minima); a quarter and half the
// sampling rate (and their multiples) drawn where the input range reaches
// them; at the bottom the marked table over the whole band, 0 to half the
// sampling rate, with its highest spur named; the set's settings and
// figures in the title.
#pragma once

#include "response/ResponseReport.h"
#include "response/SvgCurves.h"
#include "response/SvgHeatMap.h"
#include "response/TextSink.h"

enum class PictureForm { Curves, HeatMap };

// Sets of up to this many tables are drawn as curves unless told otherwise.
inline constexpr long CurvesTablesMax = 8;

struct PictureSize {
  int width;
  int height;
};
PictureSize SizeOf(PictureForm form);

struct ResponsePicture {
  const ResponseReport* report;
  PictureForm form;
  long marked = 0;  // the table marked
  ResponseLevels levels;
  // The marked table's responses over the whole band (null: not drawn).
  const ResponsePoint* band = nullptr;  // [bandGrid.count]
  InputGrid bandGrid;
  // The heat map's working storage (borrowed; the caller's, 328 KB).
  HeatCells* heatCells = nullptr;
};

// Puts the SVG document of picture (a const ResponsePicture*).
void WriteResponseSvg(TextSink& sink, const void* picture);
