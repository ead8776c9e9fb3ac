/*
 * Draws a Chart as a complete SVG document, written front to back into the sink. Each y value goes
 * through AxisValue, then PlotY, so data and axis share one scale, linear or log10. SVG paints in
 * document order, so the bands come first, then the mark, then the curves on top of them.
 */
#include "response/ConditionSvg.h"

#include <cmath>

#include "response/SvgPlot.h"

namespace {

// A value as the plot's axis takes it: its log10 on a log scale, and
// within the range.
double AxisValue(const Chart& c, double v) {
  const double low = c.logY ? std::log10(c.yMin) : c.yMin, high = c.logY ? std::log10(c.yMax) : c.yMax;
  // Zero and negative values have no logarithm, so on a log scale they land on the bottom edge:
  // with yMin 0.001, v = 0 gives -3.
  const double y = c.logY ? (v > 0 ? std::log10(v) : low) : v;
  return y < low ? low : y > high ? high : y;
}

}  // namespace

// The cast is unchecked: what must point to a live Chart.
void WriteChartSvg(TextSink& sink, const void* what) {
  const Chart& c = *static_cast<const Chart*>(what);
  constexpr int Width = 900, Height = 600;
  SinkPrintf(sink,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
             "font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" fill=\"#222\">\n",
             Width, Height, Width, Height);
  SinkPuts(sink, "<title>");
  SinkXml(sink, c.title);
  SinkPuts(sink, "</title>\n");
  SinkPrintf(sink, "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", Width, Height);
  SvgText(sink, 20, 30, "start", 17, c.title, "font-weight=\"bold\"");
  SvgText(sink, 20, 52, "start", 13, c.subtitle, "");
  // The ends are read from the first and last points, so x must be in ascending order. A single
  // point gets a range 1 wide, which keeps the x range from being zero.
  const double xMin = c.points > 0 ? c.x[0] : 0, xMax = c.points > 1 ? c.x[c.points - 1] : xMin + 1;
  PlotArea a{80, 76, 700, 360, xMin, xMax, AxisValue(c, c.yMin), AxisValue(c, c.yMax)};
  a.logY = c.logY;
  SvgAxes(sink, a, 10, 10, false, c.xTitle, c.yTitle);
  for (int k = 0; k < c.lineCount; ++k) {
    const ChartLine& l = c.lines[k];
    if (!l.band || c.points == 0) continue;
    SinkPrintf(sink, "<polygon fill=\"%s\" fill-opacity=\"0.18\" stroke=\"none\" points=\"", l.colour);
    for (int i = 0; i < c.points; ++i) SinkPrintf(sink, " %.1f,%.1f", PlotX(a, c.x[i]), PlotY(a, AxisValue(c, l.high[i])));
    // The low edge runs right to left, so the outline closes around the band without crossing
    // itself.
    for (int i = c.points - 1; i >= 0; --i)
      SinkPrintf(sink, " %.1f,%.1f", PlotX(a, c.x[i]), PlotY(a, AxisValue(c, l.low[i])));
    SinkPuts(sink, "\"/>\n");
  }
  // Tested on the raw value, because AxisValue would pull an outside mark onto the edge. The
  // default of -1 thus draws nothing when yMin is 0.
  const bool marked = c.mark >= c.yMin && c.mark <= c.yMax && !(c.logY && c.mark <= 0);
  if (marked) {
    const double y = PlotY(a, AxisValue(c, c.mark));
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#d62728\" stroke-dasharray=\"3 3\"/>\n",
               a.left, y, a.left + a.width, y);
    // In the right margin, beside the line's end.
    SvgText(sink, a.left + a.width + 8, y + 4, "start", 12, c.markName, "fill=\"#d62728\"");
  }
  for (int k = 0; k < c.lineCount; ++k) {
    const ChartLine& l = c.lines[k];
    SinkPrintf(sink, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\"%s points=\"", l.colour,
               l.dashed ? " stroke-dasharray=\"7 4\"" : "");
    for (int i = 0; i < c.points; ++i) SinkPrintf(sink, " %.1f,%.1f", PlotX(a, c.x[i]), PlotY(a, AxisValue(c, l.y[i])));
    SinkPuts(sink, "\"/>\n");
    if (l.markers) {
      SinkPrintf(sink, "<g fill=\"%s\">", l.colour);
      for (int i = 0; i < c.points; ++i)
        SinkPrintf(sink, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\"/>", PlotX(a, c.x[i]), PlotY(a, AxisValue(c, l.y[i])));
      SinkPuts(sink, "</g>\n");
    }
    // The legend, below the axis's title.
    const double y = a.top + a.height + 70 + 20 * k;
    // Rows are 20 apart, starting at 76 + 360 + 70 = 506; the sample is raised 4 to sit level with
    // the middle of its text.
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2\"%s/>\n",
               a.left, y - 4, a.left + 30, y - 4, l.colour, l.dashed ? " stroke-dasharray=\"7 4\"" : "");
    if (l.markers) SinkPrintf(sink, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", a.left + 15, y - 4, l.colour);
    SvgText(sink, a.left + 40, y, "start", 12, l.name, "");
  }
  // The note takes the row after the last legend entry, at 566 with three lines. It is
  // dereferenced, so it must be empty rather than null.
  if (*c.note != 0) SvgText(sink, a.left, a.top + a.height + 70 + 20 * c.lineCount, "start", 11, c.note, "fill=\"#555\"");
  SinkPuts(sink, "</svg>\n");
}
