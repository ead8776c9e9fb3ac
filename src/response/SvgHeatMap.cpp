#include "response/SvgHeatMap.h"

#include <cmath>
#include <cstdio>

namespace {

// The cells, no more than the map has pixels (820 x 400, ResponseSvg.cpp),
// and the colours they take.
constexpr int HeatLevels = 32;

// Rows at least this many pixels high get a mark at each half-power point.
constexpr double MarkedRowHeight = 4;


}  // namespace

// The heat map: every table's mean response in colour, at most a cell per
// pixel (the highest of the responses it covers), runs of one colour as one
// rectangle; the half-power points over it.
void SvgHeatMap(TextSink& sink, const PlotArea& a, const ResponseReport& r, const ResponseLevels& levels,
                HeatCells& heatLevel) {
  const double low = LevelMin(levels), span = LevelMax(levels) - low;
  const long rows = r.tables < HeatRows ? r.tables : HeatRows;
  const long columns = r.grid.count < HeatColumns ? r.grid.count : HeatColumns;
  for (long y = 0; y < rows; ++y) {
    const long t0 = y * r.tables / rows, t1 = (y + 1) * r.tables / rows;
    for (long x = 0; x < columns; ++x) {
      const long i0 = x * r.grid.count / columns, i1 = (x + 1) * r.grid.count / columns;
      float v = 0;
      for (long t = t0; t < t1; ++t) {
        const ResponsePoint* row = RowOf(r, t);
        for (long i = i0; i < i1; ++i) v = row[i].mean > v ? row[i].mean : v;
      }
      const long level = static_cast<long>((LevelOf(levels, v) - low) / span * HeatLevels);
      heatLevel[y][x] = static_cast<unsigned char>(level >= HeatLevels ? HeatLevels - 1 : level);
    }
  }
  const auto left = [&](long x) { return PlotX(a, InputAt(r.grid, x * r.grid.count / columns) - r.grid.step / 2); };
  const auto top = [&](long y) { return PlotY(a, TableFrequency(r, ((y + 1) * r.tables / rows) - 1) + r.Step / 2.0); };
  const auto bottom = [&](long y) { return PlotY(a, TableFrequency(r, y * r.tables / rows) - r.Step / 2.0); };
  char colour[8];
  HeatColour(0.5 / HeatLevels, colour);
  SinkPrintf(sink, "<g shape-rendering=\"crispEdges\">\n<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
             "fill=\"%s\"/>\n", a.left, a.top, a.width, a.height, colour);
  for (int level = 1; level < HeatLevels; ++level) {
    bool open = false;
    for (long y = 0; y < rows; ++y) {
      for (long x = 0; x < columns; ++x) {
        if (heatLevel[y][x] != level) continue;
        long end = x;
        while (end + 1 < columns && heatLevel[y][end + 1] == level) ++end;
        if (!open) {
          HeatColour((level + 0.5) / HeatLevels, colour);
          SinkPrintf(sink, "<path fill=\"%s\" d=\"", colour);
          open = true;
        }
        const double x0 = left(x), x1 = end + 1 < columns ? left(end + 1) : a.left + a.width;
        SinkPrintf(sink, "M%.2f %.2fH%.2fV%.2fH%.2fz", x0, top(y), x1, bottom(y), x0);
        x = end;
      }
    }
    if (open) SinkPuts(sink, "\"/>\n");
  }
  SinkPuts(sink, "</g>\n");

  // The half-power points: a white stroke across each table's row at each,
  // or where the rows are thin, a white line through each side's points.
  const double rowHeight = a.height / static_cast<double>(r.tables);
  if (HeatMapMarksEach(a, r)) {
    const double half = rowHeight * 0.35 < 6 ? rowHeight * 0.35 : 6;
    SinkPuts(sink, "<path fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.5\" stroke-opacity=\"0.9\" d=\"");
    for (long t = 0; t < r.tables; ++t) {
      const LobeFigures& l = r.lobes[t];
      if (!l.halfPowerFound) continue;
      const double y = PlotY(a, TableFrequency(r, t));
      SinkPrintf(sink, "M%.1f %.1fv%.1fM%.1f %.1fv%.1f", PlotX(a, l.halfPowerLow), y - half, 2 * half,
                 PlotX(a, l.halfPowerHigh), y - half, 2 * half);
    }
    SinkPuts(sink, "\"/>\n");
    return;
  }
  // A point every 3 pixels of height at most, so that the lines stay smooth.
  const long every = static_cast<long>(3 / rowHeight) + 1;
  for (int side = 0; side < 2; ++side) {
    SinkPuts(sink, "<polyline fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.5\" stroke-opacity=\"0.9\" "
                   "stroke-linejoin=\"round\" points=\"");
    for (long t = 0; t < r.tables; t += every) {
      const LobeFigures& l = r.lobes[t];
      if (!l.halfPowerFound) continue;
      SinkPrintf(sink, " %.1f,%.1f", PlotX(a, side == 0 ? l.halfPowerLow : l.halfPowerHigh),
                 PlotY(a, TableFrequency(r, t)));
    }
    SinkPuts(sink, "\"/>\n");
  }
}

bool HeatMapMarksEach(const PlotArea& a, const ResponseReport& r) {
  return a.height / static_cast<double>(r.tables) >= MarkedRowHeight;
}

// The colour scale of the heat map beside it.
void SvgColourBar(TextSink& sink, double x, double top, double height, const ResponseLevels& levels) {
  const double h = height / HeatLevels;
  char colour[8];
  SinkPuts(sink, "<g shape-rendering=\"crispEdges\">\n");
  for (int level = 0; level < HeatLevels; ++level) {
    HeatColour((level + 0.5) / HeatLevels, colour);
    SinkPrintf(sink, "<rect x=\"%.1f\" y=\"%.2f\" width=\"18\" height=\"%.2f\" fill=\"%s\"/>\n", x,
               top + height - (level + 1) * h, h + 0.3, colour);
  }
  SinkPuts(sink, "</g>\n");
  SinkPrintf(sink, "<rect x=\"%.1f\" y=\"%.1f\" width=\"18\" height=\"%.1f\" fill=\"none\" stroke=\"#333\"/>\n", x,
             top, height);
  const double low = LevelMin(levels), high = LevelMax(levels);
  const double step = TickStep(high - low, 8);
  const int decimals = TickDecimals(step);
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + 1e-9; k += 1) {
    const double y = top + height - (k * step - low) / (high - low) * height;
    char text[24];
    std::snprintf(text, sizeof text, "%.*f", decimals, k == 0 ? 0.0 : k * step);
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333\"/>\n", x + 18, y, x + 23, y);
    SvgText(sink, x + 26, y + 4, "start", 12, text, "");
  }
  char rotate[96];
  std::snprintf(rotate, sizeof rotate, "transform=\"rotate(-90 %.1f %.1f)\"", x + 62, top + height / 2);
  SvgText(sink, x + 62, top + height / 2, "middle", 13, levels.decibels ? "mean response, dB" : "mean response R",
          rotate);
}
