/*
 * Turns text into checked numbers and derives the input grid where defaults are wanted. The text
 * checks hand back a message or nullptr. The defaults build on one another: the step needs the
 * range, and widening the ends needs the step.
 */
#include "response/InputRange.h"

#include <cmath>

#include "Limits.h"
#include "settings/Numbers.h"

namespace {

// The largest of 1, 2 or 5 times a power of ten not above x.
double NiceBelow(double x) {
  const double ten = std::pow(10.0, std::floor(std::log10(x)));
  const double factors[] = {5, 2, 1};
  for (double f : factors) {
    // The slack lets an x that lies a rounding error below a nice number still count as that
    // number.
    if (f * ten <= x * (1 + 1e-12)) return f * ten;
  }
  return ten / 2;
}

// The smallest of 1, 2 or 5 times a power of ten above x.
double NiceAbove(double x) {
  const double ten = std::pow(10.0, std::floor(std::log10(x)));
  const double factors[] = {1, 2, 5, 10};
  for (double f : factors) {
    // An x that is itself a nice number moves on to the next, 2 to 5, so each turn of
    // DefaultStep's loop widens the step.
    if (f * ten > x * (1 + 1e-12)) return f * ten;
  }
  return 20 * ten;
}

}  // namespace

const char* CheckInputFrequency(const char* text, double* value) {
  double v = 0;
  if (text[0] == '-' && ParseDecimal(text + 1, &v) == Decimal::Ok && v > 0)
    return "an input frequency must not be below 0 Hz";
  return ParseDecimal(text, value) == Decimal::Ok ? nullptr
                              : "an input frequency must be a decimal number of Hz such as 1480, 1421.5 or 1.5e3";
}

const char* CheckInputStep(const char* text, double* value) {
  double v = 0;
  if (ParseDecimal(text, &v) != Decimal::Ok)
    return "the input step must be a decimal number of Hz such as 0.1, 2 or 5e-2";
  if (!(v > 0)) return "the input step must be above 0 Hz, or the inputs never move on";
  *value = v;
  return nullptr;
}

const char* CheckPhases(const char* text, int* value) {
  const char* const rule = "the input phases must be a whole number from 1 to 64";
  static_assert(ResponsePhasesMax == 64, "the rule's text names the limit");
  unsigned long v = 0;
  if (ParseWhole(text, ResponsePhasesMax, &v) != Whole::Ok || v < 1) return rule;
  *value = static_cast<int>(v);
  return nullptr;
}

bool DefaultRange(double begFreq, double endFreq, double period, double* from, double* to) {
  const double lobe = 1 / (512 * period);
  *from = std::fmax(0, begFreq - 3 * lobe);
  *to = endFreq + 3 * lobe;
  // The start is held at 0 or above, so a lobe that overflows shows in the end alone.
  return std::isfinite(*to);
}

double DefaultStep(double from, double to, double period, long maxInputs) {
  // At 8000 samples a second over 600 to 1600 Hz the two bounds are 1 and 0.78 Hz, so the step
  // starts at 0.5.
  double step = NiceBelow(std::fmin((to - from) / 1000, 1 / (512 * period) / 20));
  // Widened to the step's multiples the range holds at most two inputs more.
  while (std::floor((to - from) / step) + 3 > static_cast<double>(maxInputs)) step = NiceAbove(step);
  return step;
}

double StartOnStep(double from, double step) { return std::floor(from / step) * step; }

double EndOnStep(double to, double step) { return std::ceil(to / step) * step; }

long InputCount(double from, double to, double step, long limit) {
  // 0.3 / 0.1 comes out just below 3 in doubles; the slack keeps the fourth input.
  const double steps = std::floor((to - from) / step + 1e-9);
  // Tested before the cast, as a huge quotient would not fit a long; the negated form also catches
  // NaN.
  if (!(steps < static_cast<double>(limit))) return -1;
  return static_cast<long>(steps) + 1;
}

const char* CheckFloor(const char* text, double* value) {
  double v = 0;
  if (text[0] != '-' || ParseDecimal(text + 1, &v) != Decimal::Ok || v < 1 || v > 200)
    return "the floor must be a number of dB from -200 to -1, such as -40";
  *value = -v;
  return nullptr;
}
