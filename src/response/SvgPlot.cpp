/*
 * Maps values to pixels and writes the parts of a chart that do not depend on its data: grid,
 * frame, ticks, labels and titles. SvgAxes gets its steps from TickStep and its label precision
 * from TickDecimals, then runs the same Ticks loop for grid lines, tick marks and labels, so the
 * three line up. PlotX and PlotY do the mapping throughout, and SvgText writes each text.
 * HeatColour stands apart and turns a fraction into a colour. Nothing is kept between calls.
 */
#include "response/SvgPlot.h"

#include <cmath>
#include <cstdio>

// Linear and not clamped, so values outside the range land outside the area; xMax must differ from
// xMin. With left 80, width 820 and a range of 0 to 4000, 1000 lies at 285.
double PlotX(const PlotArea& a, double x) { return a.left + (x - a.xMin) / (a.xMax - a.xMin) * a.width; }

// SVG's y grows downwards, so the value is measured up from the bottom edge. With logY the caller
// passes y already as a logarithm.
double PlotY(const PlotArea& a, double y) { return a.top + a.height - (y - a.yMin) / (a.yMax - a.yMin) * a.height; }

double TickStep(double span, int maxTicks) {
  // The power of ten at or below the ideal step. For a span of 4000 and 8 ticks the ideal is 500,
  // so this is 100; the factors 1, 2 and 5 then give 40, 20 and 8 steps, and 500 is returned. Both
  // arguments must be above 0.
  double step = std::pow(10.0, std::floor(std::log10(span / maxTicks)));
  const double factors[] = {1, 2, 5, 10};
  for (double f : factors) {
    if (span / (step * f) <= maxTicks) return step * f;
  }
  return step * 10;
}

int TickDecimals(double step) {
  // Tries more decimals until the step is whole to within 1e-6: 0.25 becomes 2.5, then 25, so 2.
  // The limit of 12 ends the search for a step that never gets there.
  int d = 0;
  while (d < 12 && std::fabs(step * std::pow(10.0, d) - std::nearbyint(step * std::pow(10.0, d))) > 1e-6) ++d;
  return d;
}

namespace {

// The ticks of from..to: the multiples of step in it.
template <typename Each>
void Ticks(double from, double to, double step, Each each) {
  const double first = std::ceil(from / step - 1e-9);
  // Each tick is worked out as k * step, so rounding errors do not add up along the axis as they
  // would by adding step repeatedly.
  for (double k = first; k * step <= to + step * 1e-9; k += 1) each(k * step);
}

// A tick's label: value to decimals places, 0 without a sign.
void Label(double value, int decimals, char (&text)[48]) {
  // A tiny negative remainder would otherwise print as "-0".
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value) < 1e-12 ? 0.0 : value);
}

}  // namespace

void SvgAxes(TextSink& sink, const PlotArea& a, int xTicks, int yTicks, bool overColour, const char* xTitle,
             const char* yTitle) {
  // On a log axis y counts decades, so the step is 1 and yTicks has no effect.
  const double xStep = TickStep(a.xMax - a.xMin, xTicks), yStep = a.logY ? 1 : TickStep(a.yMax - a.yMin, yTicks);
  const int xDecimals = TickDecimals(xStep), yDecimals = TickDecimals(yStep);
  const double bottom = a.top + a.height;
  char text[48];
  // Later SVG elements paint over earlier ones, so the grid goes first and the frame, ticks and
  // labels lie on top.
  SinkPuts(sink, overColour ? "<g stroke=\"#ffffff\" stroke-opacity=\"0.22\" stroke-width=\"1\">\n"
                          : "<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n");
  Ticks(a.xMin, a.xMax, xStep, [&](double x) {
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", PlotX(a, x), a.top, PlotX(a, x), bottom);
  });
  Ticks(a.yMin, a.yMax, yStep, [&](double y) {
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", a.left, PlotY(a, y),
               a.left + a.width, PlotY(a, y));
  });
  SinkPuts(sink, "</g>\n");
  SinkPrintf(sink, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#333\"/>\n",
             a.left, a.top, a.width, a.height);
  SinkPuts(sink, "<g stroke=\"#333\" stroke-width=\"1\">\n");
  Ticks(a.xMin, a.xMax, xStep, [&](double x) {
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", PlotX(a, x), bottom, PlotX(a, x),
               bottom + 5);
  });
  Ticks(a.yMin, a.yMax, yStep, [&](double y) {
    SinkPrintf(sink, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", a.left - 5, PlotY(a, y), a.left,
               PlotY(a, y));
  });
  SinkPuts(sink, "</g>\n");
  Ticks(a.xMin, a.xMax, xStep, [&](double x) {
    Label(x, xDecimals, text);
    SvgText(sink, PlotX(a, x), bottom + 19, "middle", 12, text, "");
  });
  Ticks(a.yMin, a.yMax, yStep, [&](double y) {
    if (a.logY) {
      // The tick at y = 2 is labelled 100, the one at -1 is labelled 0.1.
      std::snprintf(text, sizeof text, "%g", std::pow(10.0, y));
    } else {
      Label(y, yDecimals, text);
    }
    SvgText(sink, a.left - 8, PlotY(a, y) + 4, "end", 12, text, "");
  });
  if (xTitle != nullptr) SvgText(sink, a.left + a.width / 2, bottom + 40, "middle", 13, xTitle, "");
  if (yTitle != nullptr) {
    char rotate[96];
    const double x = a.left - 56, y = a.top + a.height / 2;
    // Turning about the text's own anchor point keeps the title centred on the axis's height.
    std::snprintf(rotate, sizeof rotate, "transform=\"rotate(-90 %.1f %.1f)\"", x, y);
    SvgText(sink, x, y, "middle", 13, yTitle, rotate);
  }
}

void SvgText(TextSink& sink, double x, double y, const char* anchor, int size, const char* text,
             const char* attributes) {
  SinkPrintf(sink, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" font-size=\"%d\"", x, y, anchor, size);
  // Attributes go out unescaped and must be well-formed markup; an empty string, not null, stands
  // for none.
  if (*attributes != 0) {
    SinkPuts(sink, " ");
    SinkPuts(sink, attributes);
  }
  SinkPuts(sink, ">");
  SinkXml(sink, text);
  SinkPuts(sink, "</text>\n");
}

void HeatColour(double value, char (&hex)[8]) {
  // Viridis at nine even steps.
  static const unsigned char stops[9][3] = {{68, 1, 84},    {71, 45, 123},  {59, 82, 139},
                                            {44, 114, 142}, {33, 145, 140}, {40, 174, 128},
                                            {94, 201, 98},  {173, 220, 48}, {253, 231, 37}};
  const double v = value < 0 ? 0 : value > 1 ? 1 : value;
  // At v = 1 the index stays at 7 with a weight of 1, which gives the last stop without reading
  // past the table. For v = 0.3, v * 8 is 2.4, so stops 2 and 3 are mixed 0.6 to 0.4, giving
  // #355f8c.
  const int i = v >= 1 ? 7 : static_cast<int>(v * 8);
  const double w = v * 8 - i;
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(std::lround(stops[i][k] * (1 - w) + stops[i + 1][k] * w));
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c[0], c[1], c[2]);
}
