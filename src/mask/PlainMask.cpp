#include "mask/PlainMask.h"

#include <cmath>

#include "mask/Phase.h"
#include "mask/RLC.h"

namespace {

// Fills one half (64 bytes from out) with the bits bit(phase) at the times 0,
// period, period + period, ...; Value carries the byte being assembled from
// one half to the next.
void FillHalf(std::uint8_t (*bit)(double), long double frqTwoPi, double period, std::uint8_t& Value,
              std::uint8_t* out) {
  double currentTime = 0;
  for (std::uint16_t ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    for (std::uint8_t BitCounter = 8; BitCounter >= 1; --BitCounter) {
      const std::uint8_t Flag = bit(Phase(frqTwoPi, currentTime));
      Value = RLC(Value, Flag);
      currentTime = currentTime + period;
    }
    out[ByteCounter] = Value;
  }
}

}  // namespace

std::uint8_t SineBit(double x) { return std::sin(x) > Precision ? 1 : 0; }
std::uint8_t CosineBit(double x) { return std::cos(x) > Precision ? 1 : 0; }

void CreateMaskPlain(std::uint16_t frq, double period, ToneMask mask) {
  const long double frqTwoPi = FrqTwoPi(frq);
  std::uint8_t Value = 0;
  FillHalf(SineBit, frqTwoPi, period, Value, mask);
  FillHalf(CosineBit, frqTwoPi, period, Value, mask + HalfMaskSize);
}
