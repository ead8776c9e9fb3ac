/*
 * Draws the report as one SVG document, put into the sink from top to bottom. WriteResponseSvg
 * puts the header and titles, then one of two layouts, then the marked table's whole band if its
 * responses are given, and last the footer. Each plot starts as a PlotArea, which ties Hz and
 * levels to pixels and is passed to every helper that draws in it. SVG paints in document order,
 * so the order of the calls decides what covers what. The responses and figures come ready from
 * the report and the picture; only scales and positions are worked out here.
 */
#include "response/ResponseSvg.h"

#include <cmath>
#include <cstdio>

#include "response/SvgCurves.h"
#include "response/SvgHeatMap.h"
#include "response/Spurs.h"

// The curves form indexes CurveColours by table number, so a higher table limit needs as many
// colours.
static_assert(CurvesTablesMax <= CurveColourCount, "a colour for every curve");

namespace {

constexpr int Width = 1000;
// The heights fit the fixed positions in WriteResponseSvg: the footer starts at 860 or 1160 and
// its last line stands 45 below, at 905 of 920 or 1205 of 1230. Moving a plot means changing these
// too.
constexpr int CurvesHeight = 920;
constexpr int HeatMapHeight = 1230;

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
  // Stays empty until a figure has been put, so a missing figure leaves no stray separator. The
  // escapes are the UTF-8 bytes of a middle dot; the space after them ends the last escape.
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
  // Without groups nothing is said about telling tables apart. The widest distance counts tables,
  // so it is multiplied by Step: 3 tables at a Step of 10 Hz give 30 Hz.
  if (r.groups != nullptr && r.apart.pairs > 0) {
    SinkPrintf(sink, "%stables up to %ld Hz apart cannot be told apart (1 dB)", between, r.apart.widest * r.Step);
  } else if (r.groups != nullptr && r.tables > 1) {
    SinkPrintf(sink, "%severy table can be told apart (1 dB)", between);
  }
  SinkPuts(sink, "</text>\n");
}

void Footer(TextSink& sink, double y, bool folds, const ResponseLevels& levels) {
  // By this formula 512 agreeing bits give 2 x 512 - 512 = 512, a full answer, and 256 give 0, no
  // correlation.
  SvgText(sink, 20, y, "start", 11,
          "R = sqrt(Cs\xC2\xB2 + Cc\xC2\xB2) / 512, where Cs, Cc = 2 x (the input bits that agree with the table's "
          "sine, cosine bits) - 512, from the tables' own bits.",
          "fill=\"#555\"");
  // The full stop ends the sentence when R is drawn as it is; in dB the longer ending replaces it.
  char text[240], scale[64] = ".";
  if (levels.decibels) std::snprintf(scale, sizeof scale, "; dB: 20 log10 R, below %g dB drawn at it.", levels.floor);
  std::snprintf(text, sizeof text,
                "Curves: the mean over the input phases; bands: lowest to highest over the phases (what the detector "
                "can count on, and its best case)%s",
                scale);
  SvgText(sink, 20, y + 15, "start", 11, text, "fill=\"#555\"");
  SvgText(sink, 20, y + 30, "start", 11,
          "Long dashes: half the sampling rate and its multiples; short dots: a quarter of it and its odd multiples.",
          "fill=\"#555\"");
  if (folds)
    SvgText(sink, 20, y + 45, "start", 11,
            "Beyond half the sampling rate each table answers its alias, |f - k/Diskret| for the nearest whole k, as "
            "strongly as its own tone.",
            "fill=\"#555\"");
}

// A key line above a plot, in the marks' colour.
void Key(TextSink& sink, const PlotArea& a, double y, const char* text) {
  char style[48];
  std::snprintf(style, sizeof style, "fill=\"%s\"", MarkColour);
  SvgText(sink, a.left, y, "start", 11, text, style);
}

// The marked table over the whole band, 0 to half the sampling rate, in
// area a: its curve, its tone (or the alias it shows at), a quarter and
// half the sampling rate, the inputs of the plots above shaded, its
// highest spur marked and named.
void BandPanel(TextSink& sink, const PlotArea& a, const ResponsePicture& p) {
  const ResponseReport& r = *p.report;
  const double f = TableFrequency(r, p.marked);
  char text[420];
  std::snprintf(text, sizeof text,
                "The table of %.0f Hz over the whole band, 0 to half the sampling rate (the right edge, %.10g Hz): what "
                "it answers away from its tone",
                f, a.xMax);
  SvgText(sink, a.left, a.top - 36, "start", 12, text, "fill=\"#444\"");
  // The shading is cut to the plot's edges and left out when the inputs lie wholly beyond them. It
  // is at least one pixel wide, so that a single input still shows.
  const double from = InputAt(r.grid, 0), to = InputAt(r.grid, r.grid.count - 1);
  if (to >= a.xMin && from <= a.xMax) {
    const double x0 = PlotX(a, std::fmax(from, a.xMin)), x1 = PlotX(a, std::fmin(to, a.xMax));
    SinkPrintf(sink, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#000\" fill-opacity=\"0.06\"/>\n",
               x0, a.top, x1 - x0 < 1 ? 1 : x1 - x0, a.height);
  }
  SvgAxes(sink, a, 10, 4, false, "input frequency, Hz", p.levels.decibels ? "dB" : "R");
  SvgFolds(sink, a, r, "#555");
  // A table above half the sampling rate has its tone outside this plot, so the line goes to its
  // alias: 5500 Hz at 0.0001 s is drawn at 4500 Hz.
  const double shown = Folded(f, r.Diskret, nullptr);
  SvgToneLine(sink, a, shown, MarkColour);
  SvgSeries(sink, a, p.levels, p.bandGrid, p.band, CurveColours[0]);
  char tone[80];
  // Folding multiplies and divides by the period, so an unfolded tone may come back slightly off;
  // the relative tolerance still takes it as f. Both formats take the same one double.
  std::snprintf(tone, sizeof tone, std::fabs(shown - f) < 1e-9 * f ? "f = %.0f Hz" : "%.5g Hz, the alias of f", shown);
  std::snprintf(text, sizeof text, "red dots: %s; gray dots: a quarter of the sampling rate, %.10g Hz; shaded: the "
                "inputs of the plots above", tone, a.xMax / 2);
  Key(sink, a, a.top - 21, text);
  const LobeFigures& l = r.lobes[p.marked];
  // Without the search over the whole band the spur is only the highest side lobe within the
  // inputs, which this panel does not claim as its highest. The peak is needed for the level's
  // text.
  if (!l.spur.found || !l.peakFound || !r.spursOverBand) return;
  const double x = PlotX(a, l.spur.at), y = PlotY(a, LevelOf(p.levels, l.spur.mean));
  SinkPrintf(sink, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n", x, y,
             MarkColour);
  char kind[200], level[80];
  SpurText(l.spur.label, l.spur.at, f, r.Diskret, kind, sizeof kind);
  LevelText(p.levels, l.spur.mean, l.peak, level, sizeof level);
  std::snprintf(text, sizeof text, "circled: the highest spur, %.5g Hz at %s: %s", l.spur.at, level, kind);
  Key(sink, a, a.top - 6, text);
}

}  // namespace

PictureSize SizeOf(PictureForm form) {
  return {Width, form == PictureForm::Curves ? CurvesHeight : HeatMapHeight};
}

void WriteResponseSvg(TextSink& sink, const void* what) {
  // The cast cannot be checked: what must point to a ResponsePicture. Its report needs at least
  // one table and one input, since the last of each is looked up, marked must be a table of the
  // report, and the heat map form needs heatCells.
  const ResponsePicture& p = *static_cast<const ResponsePicture*>(what);
  const ResponseReport& r = *p.report;
  const PictureSize size = SizeOf(p.form);
  const long marked = p.marked;
  SinkPrintf(sink,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
             "font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" fill=\"#222\">\n",
             size.width, size.height, size.width, size.height);
  SinkPuts(sink, "<title>What a detector sees of the tables</title>\n");
  SinkPrintf(sink, "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", size.width, size.height);
  Titles(sink, r);
  const double from = InputAt(r.grid, 0), to = InputAt(r.grid, r.grid.count - 1);
  const double half = 1 / (2 * r.Diskret);
  char caption[160];
  // A copy, because each plot sets its own top; p.levels stays as given for the later plots and
  // the footer.
  ResponseLevels levels = p.levels;
  const char* const xTitle = "input frequency, Hz";

  double bandTop = 0, footer = 0;
  bool folds = false;
  if (p.form == PictureForm::Curves) {
    // The curves form may be asked for with a larger set; only the first CurvesTablesMax tables
    // are then drawn, scaled and listed.
    const long shown = r.tables < CurvesTablesMax ? r.tables : CurvesTablesMax;
    levels.top = ResponseScale(r, 0, shown - 1, true);
    const PlotArea a{80, 106, 740, 370, from, to, LevelMin(levels), LevelMax(levels)};
    SvgAxes(sink, a, 12, levels.decibels ? 8 : 6, false, xTitle, LevelTitle(levels));
    folds = SvgFolds(sink, a, r, "#555");
    // All tone lines go before the curves, and the marks after them, so that no curve is hidden by
    // another table's dots.
    for (long t = 0; t < shown; ++t) SvgToneLine(sink, a, TableFrequency(r, t), CurveColours[t]);
    for (long t = 0; t < shown; ++t) SvgCurve(sink, a, levels, r, t, CurveColours[t]);
    SvgLobeMarks(sink, a, levels, r, marked);
    char key[400];
    LobeKey(levels, r, marked, false, key, sizeof key);
    Key(sink, a, a.top - 21, key);
    LobeKey(levels, r, marked, true, key, sizeof key);
    Key(sink, a, a.top - 6, key);
    // The legend, on the right.
    const double x = a.left + a.width + 24;
    SvgText(sink, x, a.top + 12, "start", 12, "tables:", "fill=\"#444\"");
    for (long t = 0; t < shown; ++t) {
      // Rows are 18 pixels apart. With 8 tables the last stands at 106 + 32 + 126 = 264 and the
      // notes below end at 312, well above the plot's bottom at 476.
      const double y = a.top + 32 + 18 * t;
      SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                 x, y - 4, x + 22, y - 4, CurveColours[t]);
      std::snprintf(caption, sizeof caption, "%.0f Hz%s", TableFrequency(r, t), t == marked && shown > 1 ? " (marked)" : "");
      SvgText(sink, x + 28, y, "start", 12, caption, "");
    }
    SvgText(sink, x, a.top + 48 + 18 * shown, "start", 11, "dotted: each", "fill=\"#444\"");
    SvgText(sink, x, a.top + 62 + 18 * shown, "start", 11, "table's tone", "fill=\"#444\"");
    bandTop = 600;
    footer = 860;
  } else {
    levels.top = ResponseScale(r, 0, r.tables - 1, false);
    const double last = TableFrequency(r, r.tables - 1);
    // Half a step more on each side gives the first and last columns their full width, centred on
    // their inputs: 1000..1010 Hz every 1 Hz spans 999.5..1010.5. The rows get the same below,
    // where 2.0 keeps the half of an odd Step.
    const double xMin = from - r.grid.step / 2, xMax = to + r.grid.step / 2;
    // 820 x 400 pixels, as many as the map's cells at most.
    const PlotArea heat{80, 100, 820, 400, xMin, xMax, r.begFreq - r.Step / 2.0, last + r.Step / 2.0};
    SvgText(sink, heat.left, heat.top - 8, "start", 12,
            HeatMapMarksEach(heat, r)
                ? "Every table (row) against every input (column): mean response; white marks: each table's half-power points"
                : "Every table (row) against every input (column): mean response; white lines: the tables' half-power points",
            "fill=\"#444\"");
    // The map comes first, as its cells would cover the axes and the fold lines, which are white
    // here to show on the colours.
    SvgHeatMap(sink, heat, r, levels, *p.heatCells);
    SvgAxes(sink, heat, 12, 8, true, xTitle, "table, Hz");
    folds = SvgFolds(sink, heat, r, "#ffffff");
    SvgColourBar(sink, heat.left + heat.width + 16, heat.top, heat.height, levels);
    // The marked table's row, pointed at from both sides.
    const double ym = PlotY(heat, TableFrequency(r, marked));
    // Two triangles 9 pixels long, their tips on the map's edges at the marked row; the colour bar
    // starts 16 pixels out, clear of the right one.
    SinkPrintf(sink, "<path fill=\"%s\" d=\"M%.1f %.1fl-9 -6v12zM%.1f %.1fl9 -6v12z\"/>\n", MarkColour, heat.left,
               ym, heat.left + heat.width, ym);

    ResponseLevels one = p.levels;
    // The curve is scaled to the marked table alone, not to the map's whole set.
    one.top = ResponseScale(r, marked, marked, true);
    // The same left, width and frequency range as the map, so that an input stands at the same x
    // in both.
    const PlotArea curve{80, 600, 820, 200, xMin, xMax, LevelMin(one), LevelMax(one)};
    std::snprintf(caption, sizeof caption,
                  "The table of %.0f Hz (the row marked above): mean response, and lowest to highest over the phases; gray dots: its tone",
                  TableFrequency(r, marked));
    SvgText(sink, curve.left, curve.top - 36, "start", 12, caption, "fill=\"#444\"");
    SvgAxes(sink, curve, 12, 4, false, xTitle, one.decibels ? "dB" : "R");
    SvgFolds(sink, curve, r, "#555");
    SvgToneLine(sink, curve, TableFrequency(r, marked), "#555");
    SvgCurve(sink, curve, one, r, marked, CurveColours[0]);
    SvgLobeMarks(sink, curve, one, r, marked);
    char key[400];
    LobeKey(one, r, marked, false, key, sizeof key);
    Key(sink, curve, curve.top - 21, key);
    LobeKey(one, r, marked, true, key, sizeof key);
    Key(sink, curve, curve.top - 6, key);
    bandTop = 900;
    footer = 1160;
  }
  if (p.band != nullptr) {
    ResponseLevels band = p.levels;
    // A fixed top of R = 1, a full answer, instead of one fitted to the data.
    band.top = 1;
    const PlotArea a{80, bandTop, p.form == PictureForm::Curves ? 740.0 : 820.0, 180, 0, half, LevelMin(band),
                     LevelMax(band)};
    BandPanel(sink, a, p);
  }
  Footer(sink, footer, folds || p.band != nullptr, p.levels);
  SinkPuts(sink, "</svg>\n");
}
