#include "mask/CreateMask.h"

#include <cfloat>
#include <cmath>

#include "Settings.h"
#include "mask/RLC.h"

// The phase products are carried in 64-bit-significand extended precision
// and every double sum is rounded to double; a host without either would
// compute other masks, so it does not build.
static_assert(LDBL_MANT_DIG == 64, "long double must have a 64-bit significand (x87 extended)");
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double");

namespace {

// Fills one half (64 bytes from out) with the bits of fn(phase) > Precision at
// the times 0, period, period + period, ...; Value carries the byte being
// assembled from one call to the next.
void FillHalf(double (*fn)(double), long double frqTwoPi, double period, std::uint8_t& Value,
              std::uint8_t* out) {
  const double Precision = 0.009;
  double currentTime = 0;
  for (std::uint16_t ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    for (std::uint8_t BitCounter = 8; BitCounter >= 1; --BitCounter) {
      const double x = static_cast<double>(frqTwoPi * static_cast<long double>(currentTime));
      const std::uint8_t Flag = fn(x) > Precision ? 1 : 0;
      Value = RLC(Value, Flag);
      currentTime = currentTime + period;
    }
    out[ByteCounter] = Value;
  }
}

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }

}  // namespace

void CreateMaskAt(std::uint16_t frq, double period, ToneMask mask) {
  const double PI = 3.141592653589793;
  const float factor = 2.0f;
  // First 2.0 * PI, then frq times that, both in extended precision.
  const long double twoPi = static_cast<long double>(factor) * static_cast<long double>(PI);
  const long double frqTwoPi = static_cast<long double>(frq) * twoPi;
  std::uint8_t Value = 0;
  FillHalf(Sin, frqTwoPi, period, Value, mask);
  FillHalf(Cos, frqTwoPi, period, Value, mask + HalfMaskSize);
}

void CreateMask(std::uint16_t frq, ToneMask mask) { CreateMaskAt(frq, Diskret, mask); }
