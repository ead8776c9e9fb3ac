/*
 * Turns response figures into SVG fragments, written to the caller's TextSink, and into short
 * texts for a key. Responses go through LevelOf, which puts them in the axis's units, and then
 * PlotY; inputs go through InputAt and PlotX. The y range of the PlotArea therefore has to match
 * LevelMin and LevelMax of the same ResponseLevels. SvgSeries builds a curve from three passes of
 * SeriesPoints, which thins long rows to the area's pixel columns. SvgFolds and ReachesAQuarter
 * apply one rule for which lines fit, and have to change together.
 */
#include "response/SvgCurves.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The red of MarkColour is not among these, so a curve cannot be taken for a lobe mark.
const char* const CurveColours[CurveColourCount] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                                    "#8c564b", "#e377c2", "#17becf", "#bcbd22"};

namespace {

// Bold, on a white outline that keeps it readable over the curves.

using Field = float ResponsePoint::*;
enum class Pick { All, Highest, Lowest };

// The column of the plot's pixels that input i falls in.
long ColumnOf(const PlotArea& a, const InputGrid& grid, long i) {
  // With left at 80, an input drawn at x = 83.7 falls in column 3.
  return static_cast<long>(std::floor(PlotX(a, InputAt(grid, i)) - a.left));
}

// Puts " x,y" for the inputs of row, in order (or backwards): every input
// where there are few; else, of each pixel column, the highest and the
// lowest (in their order), or only the one of pick.
void SeriesPoints(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const InputGrid& grid,
                  const ResponsePoint* row, Field field, Pick pick, bool backwards) {
  // Thinning leaves up to two points a column, so it gains nothing until there are more than two
  // inputs a pixel: an area 820 wide writes up to 1640 inputs as they are.
  const bool every = grid.count <= 2 * static_cast<long>(a.width);
  const auto put = [&](long i) {
    SinkPrintf(sink, " %.1f,%.1f", PlotX(a, InputAt(grid, i)), PlotY(a, LevelOf(levels, row[i].*field)));
  };
  // Indexes of the lowest and highest input met so far in the current column; -1 means that none
  // is pending.
  long lo = -1, hi = -1, column = 0;
  const auto flush = [&]() {
    if (lo < 0) return;
    if (pick == Pick::Highest) {
      put(hi);
    } else if (pick == Pick::Lowest) {
      put(lo);
    } else if (lo == hi) {
      // One input is both extremes, as in a flat column or one with a single input, and is written
      // once.
      put(lo);
    } else if ((lo < hi) != backwards) {
      put(lo);
      put(hi);
    } else {
      put(hi);
      put(lo);
    }
    lo = hi = -1;
  };
  for (long n = 0; n < grid.count; ++n) {
    const long i = backwards ? grid.count - 1 - n : n;
    if (every) {
      put(i);
      continue;
    }
    const long c = ColumnOf(a, grid, i);
    // A new column closes the one before. The test of lo keeps the starting value of column from
    // counting as a real column.
    if (lo >= 0 && c != column) flush();
    column = c;
    // Strict comparisons keep the first input met among equals.
    if (lo < 0 || row[i].*field < row[lo].*field) lo = i;
    if (hi < 0 || row[i].*field > row[hi].*field) hi = i;
  }
  // The loop flushes only when a column changes, so the last one is still pending here. Nothing is
  // pending when every input was written or the grid is empty.
  flush();
}

// A text's style in colour: bold, on a white outline.

}  // namespace

double LevelOf(const ResponseLevels& levels, double r) {
  if (!levels.decibels) return r;
  // The logarithm of 0 is minus infinity, which could not be placed on the plot, so such a
  // response goes to the floor. With a floor of -40, 0.5 gives -6.0 dB, while 0.001 gives -60 and
  // is raised to -40.
  const double db = r > 0 ? 20 * std::log10(r) : levels.floor;
  return db < levels.floor ? levels.floor : db;
}

double LevelMin(const ResponseLevels& levels) { return levels.decibels ? levels.floor : 0; }

double LevelMax(const ResponseLevels& levels) { return levels.decibels ? 0 : levels.top; }

const char* LevelTitle(const ResponseLevels& levels) {
  return levels.decibels ? "mean response, dB (20 log10 R)" : "mean response R";
}

void SvgSeries(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const InputGrid& grid,
               const ResponsePoint* row, const char* colour) {
  // One closed outline makes the band: the maxima from left to right, then the minima from right
  // to left. With both in the same direction the outline would cross itself.
  SinkPrintf(sink, "<polygon fill=\"%s\" fill-opacity=\"0.18\" stroke=\"none\" points=\"", colour);
  SeriesPoints(sink, a, levels, grid, row, &ResponsePoint::max, Pick::Highest, false);
  SeriesPoints(sink, a, levels, grid, row, &ResponsePoint::min, Pick::Lowest, true);
  SinkPuts(sink, "\"/>\n");
  SinkPrintf(sink, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" stroke-linejoin=\"round\" points=\"",
             colour);
  // Both extremes of each column are kept here, so a dip or a spike narrower than a pixel still
  // shows in the mean.
  SeriesPoints(sink, a, levels, grid, row, &ResponsePoint::mean, Pick::All, false);
  SinkPuts(sink, "\"/>\n");
}

// One table's curve: the band of lowest to highest, and the mean.
void SvgCurve(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const ResponseReport& r, long table,
              const char* colour) {
  SvgSeries(sink, a, levels, r.grid, RowOf(r, table), colour);
}

void SvgToneLine(TextSink& sink, const PlotArea& a, double f, const char* colour) {
  if (f < a.xMin || f > a.xMax) return;
  const double x = PlotX(a, f);
  SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1\" "
             "stroke-dasharray=\"1 3\"/>\n", x, a.top, x, a.top + a.height, colour);
}

// The marks of one table: its half-power width, its first minima, its
// highest side lobe within the inputs. Marks only: their words go in
// LobeKey, outside the area.
void SvgLobeMarks(TextSink& sink, const PlotArea& a, const ResponseLevels& levels, const ResponseReport& r,
                  long table) {
  const LobeFigures& l = r.lobes[table];
  const ResponsePoint* row = RowOf(r, table);
  const double bottom = a.top + a.height;
  SinkPrintf(sink, "<g stroke=\"%s\" stroke-width=\"1\" stroke-dasharray=\"2 3\">\n", MarkColour);
  if (l.nullLowFound) {
    const double x = PlotX(a, InputAt(r.grid, l.nullLowIndex));
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, bottom, x, a.top);
  }
  if (l.nullHighFound) {
    const double x = PlotX(a, InputAt(r.grid, l.nullHighIndex));
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, bottom, x, a.top);
  }
  SinkPuts(sink, "</g>\n");
  if (l.halfPowerFound) {
    // Half power is the peak response divided by the square root of 2, about 3 dB down: a peak of
    // 1 puts the bar at 0.707, or -3.0 dB.
    const double y = PlotY(a, LevelOf(levels, l.peak / std::sqrt(2.0)));
    const double x0 = PlotX(a, l.halfPowerLow), x1 = PlotX(a, l.halfPowerHigh);
    // Three lines: the bar between the two half-power inputs, and an upright 12 pixels high at
    // each end.
    SinkPrintf(sink,
               "<g stroke=\"%s\" stroke-width=\"2\"><line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>"
               "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/><line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" "
               "y2=\"%.1f\"/></g>\n",
               MarkColour, x0, y, x1, y, x0, y - 6, x0, y + 6, x1, y - 6, x1, y + 6);
  }
  if (l.sideLobeFound) {
    const double x = PlotX(a, InputAt(r.grid, l.sideLobeIndex));
    const double y = PlotY(a, LevelOf(levels, row[l.sideLobeIndex].mean));
    SinkPrintf(sink, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n", x,
               y, MarkColour);
  }
}

void LevelText(const ResponseLevels& levels, double r, double peak, char* text, std::size_t size) {
  if (levels.decibels) {
    // The first figure stops at the floor, as the curve does; the second is worked out from r
    // itself.
    std::snprintf(text, size, "%.1f dB (%.1f dB below the peak)", LevelOf(levels, r), -DecibelsBelow(r, peak));
  } else {
    std::snprintf(text, size, "%.3f (%.1f dB below the peak)", r, -DecibelsBelow(r, peak));
  }
}

void LobeKey(const ResponseLevels& levels, const ResponseReport& r, long table, bool sideLobe, char* text,
             std::size_t size) {
  const LobeFigures& l = r.lobes[table];
  const double f = TableFrequency(r, table);
  // snprintf returns the length the whole text would need, so used can exceed size when the text
  // is cut short.
  std::size_t used = static_cast<std::size_t>(std::snprintf(text, size, "red, the table of %.0f Hz:", f));
  const std::size_t start = used;
  const char* between = " ";
  const auto add = [&](const char* piece) {
    // Once the text is full, further pieces are dropped. Without the test, size - used would wrap
    // round to a huge unsigned length.
    if (used < size) used += static_cast<std::size_t>(std::snprintf(text + used, size - used, "%s%s", between, piece));
    between = "; ";
  };
  char piece[160];
  if (!sideLobe && l.halfPowerFound) {
    std::snprintf(piece, sizeof piece, "the bar, half-power width %.4g Hz", l.halfPowerHigh - l.halfPowerLow);
    add(piece);
  }
  if (!sideLobe && (l.nullLowFound || l.nullHighFound)) {
    std::snprintf(piece, sizeof piece, "dashed, the first minima");
    if (l.nullLowFound) {
      const std::size_t n = std::strlen(piece);
      // Minima are given as distances from the table's own tone f: a tone of 1000 Hz with its
      // lower null at 990 Hz reads "null f - 10 Hz".
      std::snprintf(piece + n, sizeof piece - n, " %s f - %.3g Hz", l.nullLowDeep ? "null" : "minimum",
                    f - InputAt(r.grid, l.nullLowIndex));
    }
    if (l.nullHighFound) {
      const std::size_t n = std::strlen(piece);
      std::snprintf(piece + n, sizeof piece - n, "%s %s f + %.3g Hz", l.nullLowFound ? " and" : "",
                    l.nullHighDeep ? "null" : "minimum", InputAt(r.grid, l.nullHighIndex) - f);
    }
    add(piece);
  }
  if (sideLobe && l.sideLobeFound) {
    char level[80];
    LevelText(levels, l.sideLobe, l.peak, level, sizeof level);
    std::snprintf(piece, sizeof piece, "circled, the highest side lobe here, %.5g Hz at %s",
                  InputAt(r.grid, l.sideLobeIndex), level);
    add(piece);
  }
  // No piece was added after the opening words, so they are removed too. This needs room for at
  // least one character in text.
  if (used == start) text[0] = 0;
}

// Half the sampling rate and its multiples within the area, dashed, a
// quarter of it and its odd multiples dotted, named along them inside the
// area; answers whether a multiple of the half was drawn.
bool SvgFolds(TextSink& sink, const PlotArea& a, const ResponseReport& r, const char* colour) {
  // Diskret serves as the sampling period in seconds: 0.000125 gives a rate of 8000 Hz and a
  // quarter of 2000 Hz.
  const double quarter = 1 / (4 * r.Diskret);
  // The lines are numbered in quarters, starting from 1 so that 0 Hz gets none. The 1e-9 keeps a
  // multiple lying right on an edge from being lost to rounding. With a quarter of 2000, a range
  // of 1500 to 4100 gives first = 1 and last = 2.
  const double first = std::fmax(1, std::ceil(a.xMin / quarter - 1e-9)), last = std::floor(a.xMax / quarter + 1e-9);
  // Where the range holds too many of them to draw, none is drawn.
  if (last < first || last - first >= 40) return false;
  bool half = false;
  for (double k = first; k <= last; k += 1) {
    // An even number of quarters is a multiple of half the rate: k = 2 is the half itself, k = 3
    // an odd quarter.
    const bool fold = std::fmod(k, 2) == 0;
    half = half || fold;
    const double x = PlotX(a, k * quarter);
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"%s\" "
               "stroke-dasharray=\"%s\"/>\n", x, a.top, x, a.top + a.height, colour, fold ? "1.5" : "1",
               fold ? "7 4" : "2 4");
  }
  // False does not mean that nothing was drawn, as the range may hold only an odd quarter;
  // ReachesAQuarter answers that question.
  return half;
}

bool ReachesAQuarter(const PlotArea& a, const ResponseReport& r) {
  const double quarter = 1 / (4 * r.Diskret);
  // The same bounds and limit of 40 as in SvgFolds; if they differ, the answer no longer matches
  // what is drawn.
  const double first = std::fmax(1, std::ceil(a.xMin / quarter - 1e-9)), last = std::floor(a.xMax / quarter + 1e-9);
  return first <= last && last - first < 40;
}

double ResponseScale(const ResponseReport& r, long first, long last, bool highest) {
  const Field field = highest ? &ResponsePoint::max : &ResponsePoint::mean;
  // Starting from 1 sets the least result, which an empty range of tables also gives.
  float most = 1;
  for (long t = first; t <= last; ++t) {
    const ResponsePoint* row = RowOf(r, t);
    for (long i = 0; i < r.grid.count; ++i) most = row[i].*field > most ? row[i].*field : most;
  }
  // A largest value of 1.23 gives 6.15 fifths, rounded up to 7, so 1.4. Taking off 1e-6 keeps a
  // value that is a rounding error above a fifth from moving up to the next one.
  return std::ceil(most * 5 - 1e-6) / 5;
}
