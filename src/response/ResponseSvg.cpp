#include "response/ResponseSvg.h"

#include <cmath>
#include <cstdio>

#include "response/SvgPlot.h"

namespace {

constexpr int Width = 1000;
constexpr int CurvesHeight = 620;
constexpr int HeatMapHeight = 900;
// The heat map's cells: at most one per pixel.
constexpr int HeatColumns = 820;
constexpr int HeatRows = 420;
constexpr int HeatLevels = 32;
constexpr const char* MarkColour = "#d62728";
// Bold, on a white outline that keeps it readable over the curves.
constexpr const char* Halo = "font-weight=\"bold\" stroke=\"#ffffff\" stroke-width=\"4\" paint-order=\"stroke\"";
const char* const CurveColours[CurvesTablesMax] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                                   "#8c564b", "#e377c2", "#17becf", "#bcbd22"};
static_assert(sizeof CurveColours / sizeof CurveColours[0] == CurvesTablesMax, "a colour for every curve");

unsigned char heatLevel[HeatRows][HeatColumns];

using Field = float ResponsePoint::*;
enum class Pick { All, Highest, Lowest };

// The column of the plot's pixels that input i falls in.
long ColumnOf(const PlotArea& a, const InputGrid& grid, long i) {
  return static_cast<long>(std::floor(PlotX(a, InputAt(grid, i)) - a.left));
}

// Puts " x,y" for the inputs of row, in order (or backwards): every input
// where there are few; else, of each pixel column, the highest and the
// lowest (in their order), or only the one of pick.
void SeriesPoints(TextSink& sink, const PlotArea& a, const InputGrid& grid, const ResponsePoint* row, Field field,
                  Pick pick, bool backwards) {
  const bool every = grid.count <= 2 * static_cast<long>(a.width);
  const auto put = [&](long i) { SinkPrintf(sink, " %.1f,%.1f", PlotX(a, InputAt(grid, i)), PlotY(a, row[i].*field)); };
  long lo = -1, hi = -1, column = 0;
  const auto flush = [&]() {
    if (lo < 0) return;
    if (pick == Pick::Highest) {
      put(hi);
    } else if (pick == Pick::Lowest) {
      put(lo);
    } else if (lo == hi) {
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
    if (lo >= 0 && c != column) flush();
    column = c;
    if (lo < 0 || row[i].*field < row[lo].*field) lo = i;
    if (hi < 0 || row[i].*field > row[hi].*field) hi = i;
  }
  flush();
}

// One table's curve: the band of lowest to highest, and the mean.
void Curve(TextSink& sink, const PlotArea& a, const ResponseReport& r, long table, const char* colour) {
  const ResponsePoint* row = RowOf(r, table);
  SinkPrintf(sink, "<polygon fill=\"%s\" fill-opacity=\"0.18\" stroke=\"none\" points=\"", colour);
  SeriesPoints(sink, a, r.grid, row, &ResponsePoint::max, Pick::Highest, false);
  SeriesPoints(sink, a, r.grid, row, &ResponsePoint::min, Pick::Lowest, true);
  SinkPuts(sink, "\"/>\n");
  SinkPrintf(sink, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" stroke-linejoin=\"round\" points=\"",
             colour);
  SeriesPoints(sink, a, r.grid, row, &ResponsePoint::mean, Pick::All, false);
  SinkPuts(sink, "\"/>\n");
}

// The marks of one table: its half-power width, its nulls, its highest side lobe.
void Marks(TextSink& sink, const PlotArea& a, const ResponseReport& r, long table) {
  const LobeFigures& l = r.lobes[table];
  const ResponsePoint* row = RowOf(r, table);
  char text[96];
  const double bottom = a.top + a.height;
  SinkPrintf(sink, "<g stroke=\"%s\" stroke-width=\"1\" stroke-dasharray=\"2 3\">\n", MarkColour);
  if (l.nullLowFound) {
    const double x = PlotX(a, InputAt(r.grid, l.nullLowIndex));
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, bottom, x, a.top + 18);
  }
  if (l.nullHighFound) {
    const double x = PlotX(a, InputAt(r.grid, l.nullHighIndex));
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, bottom, x, a.top + 18);
  }
  SinkPuts(sink, "</g>\n");
  char style[48];
  std::snprintf(style, sizeof style, "fill=\"%s\"", MarkColour);
  const double f = TableFrequency(r, table);
  if (l.nullLowFound) {
    const double g = InputAt(r.grid, l.nullLowIndex);
    std::snprintf(text, sizeof text, "null, f - %.1f Hz", f - g);
    SvgText(sink, PlotX(a, g) - 3, a.top + 14, "end", 11, text, style);
  }
  if (l.nullHighFound) {
    const double g = InputAt(r.grid, l.nullHighIndex);
    std::snprintf(text, sizeof text, "null, f + %.1f Hz", g - f);
    SvgText(sink, PlotX(a, g) + 3, a.top + 14, "start", 11, text, style);
  }

  if (l.halfPowerFound) {
    const double y = PlotY(a, l.peak / std::sqrt(2.0));
    const double x0 = PlotX(a, l.halfPowerLow), x1 = PlotX(a, l.halfPowerHigh);
    SinkPrintf(sink,
               "<g stroke=\"%s\" stroke-width=\"2\"><line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>"
               "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/><line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" "
               "y2=\"%.1f\"/></g>\n",
               MarkColour, x0, y, x1, y, x0, y - 6, x0, y + 6, x1, y - 6, x1, y + 6);
    std::snprintf(text, sizeof text, "half-power width %.2f Hz", l.halfPowerHigh - l.halfPowerLow);
    char bold[160];
    std::snprintf(bold, sizeof bold, "fill=\"%s\" %s", MarkColour, Halo);
    SvgText(sink, x0 - 12, y + 4, "end", 12, text, bold);
  }
  if (l.sideLobeFound) {
    const double x = PlotX(a, InputAt(r.grid, l.sideLobeIndex)), y = PlotY(a, row[l.sideLobeIndex].mean);
    SinkPrintf(sink, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n", x,
               y, MarkColour);
    std::snprintf(text, sizeof text, "highest side lobe %.1f dB", DecibelsBelow(l.sideLobe, l.peak));
    const char* anchor = x > a.left + 0.8 * a.width ? "end" : x < a.left + 0.2 * a.width ? "start" : "middle";
    char bold[160];
    std::snprintf(bold, sizeof bold, "fill=\"%s\" %s", MarkColour, Halo);
    SvgText(sink, x, y - 12, anchor, 12, text, bold);
  }
}

// Half the sampling rate and its multiples within the area, dashed, named
// at the top; answers whether any was drawn.
bool Folds(TextSink& sink, const PlotArea& a, const ResponseReport& r, const char* colour, bool labels) {
  const double half = 1 / (2 * r.Diskret);
  const double first = std::fmax(1, std::ceil(a.xMin / half)), last = std::floor(a.xMax / half);
  // Where the range holds too many of them to draw, none is drawn.
  if (last < first || last - first >= 20) return false;
  for (double k = first; k <= last; k += 1) {
    const double x = PlotX(a, k * half);
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\" "
               "stroke-dasharray=\"7 4\"/>\n", x, a.top, x, a.top + a.height, colour);
    if (!labels) continue;
    char text[96];
    if (k == 1) {
      std::snprintf(text, sizeof text, "half the sampling rate, %.10g Hz", half);
    } else if (k == 2) {
      std::snprintf(text, sizeof text, "the sampling rate, %.10g Hz", 2 * half);
    } else {
      std::snprintf(text, sizeof text, "%.0f/2 x the sampling rate", k);
    }
    // Along the line, upwards from the bottom.
    char style[200];
    const double y = a.top + a.height - 6;
    const bool white = colour[1] == 'f';
    std::snprintf(style, sizeof style,
                  "fill=\"%s\" stroke=\"%s\" stroke-width=\"3\" paint-order=\"stroke\" transform=\"rotate(-90 %.1f %.1f)\"",
                  colour, white ? "#333333" : "#ffffff", x + 13, y);
    SvgText(sink, x + 13, y, "start", 11, text, style);
  }
  return true;
}

// The heat map: every table's mean response in colour, at most a cell per
// pixel (the highest of the responses it covers), runs of one colour as one
// rectangle; the half-power points over it.
void HeatMap(TextSink& sink, const PlotArea& a, const ResponseReport& r, double scale) {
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
void ColourBar(TextSink& sink, double x, double top, double height, double scale) {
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

// The largest value to draw, rounded up to a fifth (at least 1).
double ScaleOf(const ResponseReport& r, long first, long last, Field field) {
  float most = 1;
  for (long t = first; t <= last; ++t) {
    const ResponsePoint* row = RowOf(r, t);
    for (long i = 0; i < r.grid.count; ++i) most = row[i].*field > most ? row[i].*field : most;
  }
  return std::ceil(most * 5 - 1e-6) / 5;
}

void Titles(TextSink& sink, const ResponseReport& r) {
  const SetFigures& s = r.figures;
  const double last = TableFrequency(r, r.tables - 1);
  char text[512];
  if (r.tables == 1) {
    std::snprintf(text, sizeof text, "What a detector sees: the table of %u Hz, Diskret %s s", r.begFreq,
                  r.DiskretText);
  } else {
    std::snprintf(text, sizeof text, "What a detector sees: %ld tables %u..%.0f Hz, Step %u Hz, Diskret %s s",
                  r.tables, r.begFreq, last, r.Step, r.DiskretText);
  }
  SvgText(sink, 20, 30, "start", 19, text, "font-weight=\"bold\"");
  int n = std::snprintf(text, sizeof text, "%d one-bit samples per table; inputs %.10g..%.10g Hz every %.10g Hz, %d phases each",
                        HalfSamples, InputAt(r.grid, 0), InputAt(r.grid, r.grid.count - 1), r.grid.step, r.phases);
  SvgText(sink, 20, 52, "start", 13, text, "fill=\"#444\"");
  // The set's figures, one after the other.
  n = 0;
  const char* const between = "  \xC2\xB7  ";
  if (s.widths > 0) n += std::snprintf(text + n, sizeof text - n, "half-power width %.2f Hz", s.widthMean);
  if (s.sideLobeFound)
    n += std::snprintf(text + n, sizeof text - n, "%shighest side lobe %.1f dB (table %.0f Hz)", n > 0 ? between : "",
                       s.sideLobeDb, TableFrequency(r, s.sideLobeTable));
  if (r.groups != nullptr && r.apart.pairs > 0) {
    std::snprintf(text + n, sizeof text - n, "%stables up to %ld Hz apart cannot be told apart (1 dB)",
                  n > 0 ? between : "", r.apart.widest * r.Step);
  } else if (r.groups != nullptr && r.tables > 1) {
    std::snprintf(text + n, sizeof text - n, "%severy table can be told apart (1 dB)", n > 0 ? between : "");
  }
  SvgText(sink, 20, 70, "start", 13, text, "fill=\"#222\" font-weight=\"bold\"");
}

void Footer(TextSink& sink, double y, bool folds) {
  SvgText(sink, 20, y, "start", 11,
          "R = sqrt(Cs\xC2\xB2 + Cc\xC2\xB2) / 512, where Cs, Cc = 2 x (the input bits that agree with the table's "
          "sine, cosine bits) - 512, from the tables' own bits.",
          "fill=\"#555\"");
  SvgText(sink, 20, y + 15, "start", 11,
          "Curves: the mean over the input phases; bands: from the lowest to the highest over the phases (what the "
          "detector can count on, and its best case).",
          "fill=\"#555\"");
  if (folds)
    SvgText(sink, 20, y + 30, "start", 11,
            "Beyond half the sampling rate each table answers its alias, 1/Diskret - f, as strongly as its own tone.",
            "fill=\"#555\"");
}

}  // namespace

PictureSize SizeOf(PictureForm form) {
  return {Width, form == PictureForm::Curves ? CurvesHeight : HeatMapHeight};
}

void WriteResponseSvg(TextSink& sink, const void* what) {
  const ResponsePicture& p = *static_cast<const ResponsePicture*>(what);
  const ResponseReport& r = *p.report;
  const PictureSize size = SizeOf(p.form);
  const long middle = r.tables / 2;
  SinkPrintf(sink,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
             "font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" fill=\"#222\">\n",
             size.width, size.height, size.width, size.height);
  SinkPuts(sink, "<title>What a detector sees of the tables</title>\n");
  SinkPrintf(sink, "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", size.width, size.height);
  Titles(sink, r);
  const double from = InputAt(r.grid, 0), to = InputAt(r.grid, r.grid.count - 1);
  char caption[160];

  if (p.form == PictureForm::Curves) {
    const long shown = r.tables < CurvesTablesMax ? r.tables : CurvesTablesMax;
    const PlotArea a{80, 90, 740, 430, from, to, 0, ScaleOf(r, 0, shown - 1, &ResponsePoint::max)};
    SvgAxes(sink, a, 12, 6, false, "input frequency, Hz", "response R");
    const bool folds = Folds(sink, a, r, "#555", true);
    for (long t = 0; t < shown; ++t) Curve(sink, a, r, t, CurveColours[t]);
    Marks(sink, a, r, middle);
    // The legend, on the right.
    const double x = a.left + a.width + 24;
    SvgText(sink, x, a.top + 12, "start", 12, "tables:", "fill=\"#444\"");
    for (long t = 0; t < shown; ++t) {
      const double y = a.top + 32 + 18 * t;
      SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                 x, y - 4, x + 22, y - 4, CurveColours[t]);
      std::snprintf(caption, sizeof caption, "%.0f Hz%s", TableFrequency(r, t), t == middle && shown > 1 ? " (marked)" : "");
      SvgText(sink, x + 28, y, "start", 12, caption, "");
    }
    Footer(sink, 588, folds);
  } else {
    const double scale = ScaleOf(r, 0, r.tables - 1, &ResponsePoint::mean);
    const double last = TableFrequency(r, r.tables - 1);
    const double xMin = from - r.grid.step / 2, xMax = to + r.grid.step / 2;
    const PlotArea heat{80, 100, 820, 400, xMin, xMax, r.begFreq - r.Step / 2.0, last + r.Step / 2.0};
    SvgText(sink, heat.left, heat.top - 8, "start", 12,
            "Every table (row) against every input (column): mean response; white marks: each table's half-power points",
            "fill=\"#444\"");
    HeatMap(sink, heat, r, scale);
    SvgAxes(sink, heat, 12, 8, true, nullptr, "table, Hz");
    const bool folds = Folds(sink, heat, r, "#ffffff", true);
    ColourBar(sink, heat.left + heat.width + 16, heat.top, heat.height, scale);
    // The middle table's row, pointed at from both sides.
    const double ym = PlotY(heat, TableFrequency(r, middle));
    SinkPrintf(sink, "<path fill=\"%s\" d=\"M%.1f %.1fl-9 -6v12zM%.1f %.1fl9 -6v12z\"/>\n", MarkColour, heat.left,
               ym, heat.left + heat.width, ym);

    const PlotArea curve{80, 580, 820, 220, xMin, xMax, 0, ScaleOf(r, middle, middle, &ResponsePoint::max)};
    std::snprintf(caption, sizeof caption,
                  "The table of %.0f Hz (the row marked above): mean response, and lowest to highest over the phases",
                  TableFrequency(r, middle));
    SvgText(sink, curve.left, curve.top - 8, "start", 12, caption, "fill=\"#444\"");
    SvgAxes(sink, curve, 12, 4, false, "input frequency, Hz", "response R");
    Folds(sink, curve, r, "#555", false);
    Curve(sink, curve, r, middle, CurveColours[0]);
    Marks(sink, curve, r, middle);
    Footer(sink, 864, folds);
  }
  SinkPuts(sink, "</svg>\n");
}
