#include "mask/PlainMask.h"

#include <cmath>

#include "mask/Phase.h"
#include "mask/RLC.h"

namespace {

// Fills one half (64 bytes from out) with the bits of fn(phase) > Precision
// at the times 0, period, period + period, ...; Value carries the byte being
// assembled from one half to the next.
void FillHalf(double (*fn)(double), long double frqTwoPi, double period, std::uint8_t& Value,
              std::uint8_t* out) {
  double currentTime = 0;
  for (std::uint16_t ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    for (std::uint8_t BitCounter = 8; BitCounter >= 1; --BitCounter) {
      const std::uint8_t Flag = fn(Phase(frqTwoPi, currentTime)) > Precision ? 1 : 0;
      Value = RLC(Value, Flag);
      currentTime = currentTime + period;
    }
    out[ByteCounter] = Value;
  }
}

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }

}  // namespace

void CreateMaskPlain(std::uint16_t frq, double period, ToneMask mask) {
  const long double frqTwoPi = FrqTwoPi(frq);
  std::uint8_t Value = 0;
  FillHalf(Sin, frqTwoPi, period, Value, mask);
  FillHalf(Cos, frqTwoPi, period, Value, mask + HalfMaskSize);
}
