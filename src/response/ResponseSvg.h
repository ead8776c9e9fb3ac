// response.svg: the picture of what a detector sees of a set, a
// self-contained SVG (no scripts, no external files).
//
// The curves form: the mean response of each table against the input
// frequency, with the band from its lowest to its highest over the input
// phases. The heat-map form, for sets of many tables: the mean response of
// every table (rows) to every input (columns) in colour, the half-power
// points of each table drawn over it, and below it the curves of the
// middle table. Both: axes in Hz with ticks; the half-power width and the
// highest side lobe of the middle table marked, with its nulls; half the
// sampling rate (and its multiples) drawn where the input range reaches
// it, beyond which every table answers its alias; the set's settings and
// figures in the title.
#pragma once

#include "response/ResponseReport.h"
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
};

// Puts the SVG document of picture (a const ResponsePicture*).
void WriteResponseSvg(TextSink& sink, const void* picture);
