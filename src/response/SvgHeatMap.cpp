#include "response/SvgHeatMap.h"

#include <cstdio>

namespace {

// The cells: at most one per pixel of the map, in as many colours.
constexpr int HeatColumns = 820;
constexpr int HeatRows = 420;
constexpr int HeatLevels = 32;

unsigned char heatLevel[HeatRows][HeatColumns];

}  // namespace

// The heat map: every table's mean response in colour, at most a cell per
// pixel (the highest of the responses it covers), runs of one colour as one
// rectangle; the half-power points over it.
void SvgHeatMap(TextSink& sink, const PlotArea& a, const ResponseReport& r, double scale) {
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
      const long level = static_cast<long>(v / scale * HeatLevels);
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

  // The half-power points of every table (of every few in a large set): a
  // white stroke across the table's row at each.
  const long every = r.tables > 200 ? r.tables / 200 : 1;
  const double rowHeight = a.height / static_cast<double>(r.tables) * static_cast<double>(every);
  const double half = rowHeight < 6 ? 3 : rowHeight / 2;
  SinkPuts(sink, "<path fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.5\" stroke-opacity=\"0.9\" d=\"");
  for (long t = 0; t < r.tables; t += every) {
    const LobeFigures& l = r.lobes[t];
    if (!l.halfPowerFound) continue;
    const double y = PlotY(a, TableFrequency(r, t));
    SinkPrintf(sink, "M%.1f %.1fv%.1fM%.1f %.1fv%.1f", PlotX(a, l.halfPowerLow), y - half, 2 * half,
               PlotX(a, l.halfPowerHigh), y - half, 2 * half);
  }
  SinkPuts(sink, "\"/>\n");
}

// The colour scale of the heat map beside it, 0 to scale.
void SvgColourBar(TextSink& sink, double x, double top, double height, double scale) {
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
  for (int k = 0; k * 0.2 <= scale + 1e-9; ++k) {
    const double y = top + height - k * 0.2 / scale * height;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", k * 0.2);
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333\"/>\n", x + 18, y, x + 23, y);
    SvgText(sink, x + 26, y + 4, "start", 12, text, "");
  }
  char rotate[96];
  std::snprintf(rotate, sizeof rotate, "transform=\"rotate(-90 %.1f %.1f)\"", x + 62, top + height / 2);
  SvgText(sink, x + 62, top + height / 2, "middle", 13, "mean response R", rotate);
}

