#include "response/ResponseSvg.h"

#include <cstdio>

#include "response/SvgCurves.h"
#include "response/SvgHeatMap.h"

static_assert(CurvesTablesMax <= CurveColourCount, "a colour for every curve");

namespace {

constexpr int Width = 1000;
constexpr int CurvesHeight = 620;
constexpr int HeatMapHeight = 900;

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
  std::snprintf(text, sizeof text, "%d one-bit samples per table; inputs %.10g..%.10g Hz every %.10g Hz, %d phase%s each",
                HalfSamples, InputAt(r.grid, 0), InputAt(r.grid, r.grid.count - 1), r.grid.step, r.phases,
                r.phases == 1 ? "" : "s");
  SvgText(sink, 20, 52, "start", 13, text, "fill=\"#444\"");
  // The set's figures, one after the other (numbers only: nothing to escape).
  SinkPuts(sink, "<text x=\"20\" y=\"70\" text-anchor=\"start\" font-size=\"13\" fill=\"#222\" font-weight=\"bold\">");
  const char* between = "";
  if (s.widths > 0) {
    SinkPrintf(sink, "half-power width %.4g Hz", s.widthMean);
    between = "  \xC2\xB7  ";
  }
  if (s.spurFound) {
    SinkPrintf(sink, "%shighest spur%s %.1f dB (table %.0f Hz)", between, r.spursOverBand ? "" : " within the inputs",
               s.spurDb, TableFrequency(r, s.spurTable));
    between = "  \xC2\xB7  ";
  }
  if (r.groups != nullptr && r.apart.pairs > 0) {
    SinkPrintf(sink, "%stables up to %ld Hz apart cannot be told apart (1 dB)", between, r.apart.widest * r.Step);
  } else if (r.groups != nullptr && r.tables > 1) {
    SinkPrintf(sink, "%severy table can be told apart (1 dB)", between);
  }
  SinkPuts(sink, "</text>\n");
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
            "Beyond half the sampling rate each table answers its alias, |f - k/Diskret| for the nearest whole k, as "
            "strongly as its own tone.",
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
    const PlotArea a{80, 90, 740, 430, from, to, 0, ResponseScale(r, 0, shown - 1, true)};
    SvgAxes(sink, a, 12, 6, false, "input frequency, Hz", "response R");
    const bool folds = SvgFolds(sink, a, r, "#555", true);
    for (long t = 0; t < shown; ++t) SvgCurve(sink, a, r, t, CurveColours[t]);
    SvgLobeMarks(sink, a, r, middle);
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
    const double scale = ResponseScale(r, 0, r.tables - 1, false);
    const double last = TableFrequency(r, r.tables - 1);
    const double xMin = from - r.grid.step / 2, xMax = to + r.grid.step / 2;
    const PlotArea heat{80, 100, 820, 400, xMin, xMax, r.begFreq - r.Step / 2.0, last + r.Step / 2.0};
    SvgText(sink, heat.left, heat.top - 8, "start", 12,
            "Every table (row) against every input (column): mean response; white marks: each table's half-power points",
            "fill=\"#444\"");
    SvgHeatMap(sink, heat, r, scale);
    SvgAxes(sink, heat, 12, 8, true, nullptr, "table, Hz");
    const bool folds = SvgFolds(sink, heat, r, "#ffffff", true);
    SvgColourBar(sink, heat.left + heat.width + 16, heat.top, heat.height, scale);
    // The middle table's row, pointed at from both sides.
    const double ym = PlotY(heat, TableFrequency(r, middle));
    SinkPrintf(sink, "<path fill=\"%s\" d=\"M%.1f %.1fl-9 -6v12zM%.1f %.1fl9 -6v12z\"/>\n", MarkColour, heat.left,
               ym, heat.left + heat.width, ym);

    const PlotArea curve{80, 580, 820, 220, xMin, xMax, 0, ResponseScale(r, middle, middle, true)};
    std::snprintf(caption, sizeof caption,
                  "The table of %.0f Hz (the row marked above): mean response, and lowest to highest over the phases",
                  TableFrequency(r, middle));
    SvgText(sink, curve.left, curve.top - 8, "start", 12, caption, "fill=\"#444\"");
    SvgAxes(sink, curve, 12, 4, false, "input frequency, Hz", "response R");
    SvgFolds(sink, curve, r, "#555", false);
    SvgCurve(sink, curve, r, middle, CurveColours[0]);
    SvgLobeMarks(sink, curve, r, middle);
    Footer(sink, 864, folds);
  }
  SinkPuts(sink, "</svg>\n");
}
