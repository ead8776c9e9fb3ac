#include "PlainMask.h"

#include <cmath>

#include "mask/Phase.h"
#include "mask/RLC.h"

namespace {

std::uint8_t SineBit(double x) { return std::sin(x) > Precision ? 1 : 0; }
std::uint8_t CosineBit(double x) { return std::cos(x) > Precision ? 1 : 0; }
double DefaultPhase(std::uint16_t frq, double t) { return Phase(frq, t); }

// Fills one half (64 bytes from out) with the bits bit(phase) at the times 0,
// period, period + period, ...; Value carries the byte being assembled from
// one half to the next.
void FillHalf(std::uint8_t (*bit)(double), double (*phase)(std::uint16_t, double), std::uint16_t frq,
              double period, std::uint8_t& Value, std::uint8_t* out) {
  double currentTime = 0;
  for (std::uint16_t ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    for (std::uint8_t BitCounter = 8; BitCounter >= 1; --BitCounter) {
      const std::uint8_t Flag = bit(phase(frq, currentTime));
      Value = RLC(Value, Flag);
      currentTime = currentTime + period;
    }
    out[ByteCounter] = Value;
  }
}

}  // namespace

void CreateMaskPlain(std::uint16_t frq, double period, ToneMask mask, double (*phase)(std::uint16_t, double)) {
  if (phase == nullptr) phase = DefaultPhase;
  std::uint8_t Value = 0;
  FillHalf(SineBit, phase, frq, period, Value, mask);
  FillHalf(CosineBit, phase, frq, period, Value, mask + HalfMaskSize);
}
