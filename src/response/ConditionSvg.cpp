/*
 * Turns one chart into SVG text, written straight to the sink in a single pass with nothing kept
 * between calls. The horizontal scale comes from the first and last x, the vertical one runs from
 * 0 to yMax, and one plot area carries both to the axes, band, mark and lines. SVG paints in
 * document order, so the band goes out before the lines and stays beneath them.
 */
#include "response/ConditionSvg.h"

#include "response/SvgPlot.h"

void WriteChartSvg(TextSink& sink, const void* what) {
  const Chart& c = *static_cast<const Chart*>(what);
  constexpr int Width = 900, Height = 560;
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
  // Takes x as ascending. A single point at 5 gives the range 5 to 6, and no points give 0 to 1,
  // so the range keeps a width.
  const double xMin = c.points > 0 ? c.x[0] : 0, xMax = c.points > 1 ? c.x[c.points - 1] : xMin + 1;
  const PlotArea a{80, 80, 780, 400, xMin, xMax, 0, c.yMax};
  SvgAxes(sink, a, 10, 10, false, c.xTitle, c.yTitle);
  if (c.band && c.points > 0) {
    SinkPrintf(sink, "<polygon fill=\"%s\" fill-opacity=\"0.18\" stroke=\"none\" points=\"", c.lines[0].colour);
    for (int i = 0; i < c.points; ++i) SinkPrintf(sink, " %.1f,%.1f", PlotX(a, c.x[i]), PlotY(a, c.high[i]));
    // The low edge runs backwards so that the outline closes around the band instead of crossing
    // itself.
    for (int i = c.points - 1; i >= 0; --i) SinkPrintf(sink, " %.1f,%.1f", PlotX(a, c.x[i]), PlotY(a, c.low[i]));
    SinkPuts(sink, "\"/>\n");
  }
  // The default mark of -1 fails this test and draws nothing, as does a mark above the axis.
  if (c.mark >= 0 && c.mark <= c.yMax) {
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#d62728\" stroke-dasharray=\"3 3\"/>\n",
               a.left, PlotY(a, c.mark), a.left + a.width, PlotY(a, c.mark));
    SvgText(sink, a.left + a.width - 6, PlotY(a, c.mark) + 15, "end", 12, c.markName, "fill=\"#d62728\"");
  }
  for (int k = 0; k < c.lineCount; ++k) {
    const ChartLine& l = c.lines[k];
    SinkPrintf(sink, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\"%s points=\"", l.colour,
               l.dashed ? " stroke-dasharray=\"7 4\"" : "");
    for (int i = 0; i < c.points; ++i) SinkPrintf(sink, " %.1f,%.1f", PlotX(a, c.x[i]), PlotY(a, l.y[i]));
    SinkPuts(sink, "\"/>\n");
    // The legend, inside the plot at its top left.
    const double y = a.top + 22 + 20 * k;
    // Baselines fall at 102, 122 and 142 for three lines; the sample stroke sits 4 higher, near
    // the middle of the letters.
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2\"%s/>\n",
               a.left + 12, y - 4, a.left + 42, y - 4, l.colour, l.dashed ? " stroke-dasharray=\"7 4\"" : "");
    SvgText(sink, a.left + 50, y, "start", 12, l.name, "");
  }
  SinkPuts(sink, "</svg>\n");
}
