#include "mask/CreateMask.h"

#include <cmath>

#include "Settings.h"
#include "mask/Phase.h"
#include "mask/PlainMask.h"
#include "mask/RLC.h"

// A sample's bit says only whether its phase x lies where the sine (or the
// cosine) is above the threshold. The sine and cosine halves sample the same
// phases, so one phase serves both: x is reduced to r in [-pi, pi], and with
// w = pi/2 - asin(Precision)
//   sin x > Precision  exactly when  |r - pi/2| < w,
//   cos x > Precision  exactly when  |r| < w.
// A sample within Margin of one of these edges, or with a phase too large to
// reduce this way, is decided by SineBit or CosineBit, the functions of the
// sample-by-sample computation, so the masks are the same bit for bit.

namespace {

// 2*pi as C1 + C2 + C3: C1 and C2 have at most 32 significant bits, so n*C1
// and n*C2 are exact for n < 2^21; the reduction error stays below 1e-15.
constexpr double C1 = 0x1.921fb544p+2;
constexpr double C2 = 0x1.0b4611ap-32;
constexpr double C3 = 0x1.898cc51701b84p-62;
constexpr double InvTwoPi = 0x1.45f306dc9c883p-3;
// Phases below this give n < 2^21.
constexpr double ReduceLimit = 1e7;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double Shifter = 0x1.8p52;
// Far wider than the reduction error and libm's error together.
constexpr double Margin = 1e-9;

constexpr int HalfSamples = HalfMaskSize * 8;

}  // namespace

void CreateMaskAt(std::uint16_t frq, double period, ToneMask mask) {
  const long double frqTwoPi = FrqTwoPi(frq);
  // The phases of the 512 samples of each half.
  double x[HalfSamples];
  double currentTime = 0;
  for (int k = 0; k < HalfSamples; ++k) {
    x[k] = Phase(frqTwoPi, currentTime);
    currentTime = currentTime + period;
  }

  // The reduced phases, r = x - n * 2pi in [-pi, pi], with no branch.
  double r[HalfSamples];
  for (int k = 0; k < HalfSamples; ++k) {
    const double n = (x[k] * InvTwoPi + Shifter) - Shifter;
    r[k] = ((x[k] - n * C1) - n * C2) - n * C3;
  }

  const double w = PI / 2 - std::asin(Precision);
  std::uint8_t sinValue = 0, cosValue = 0;
  for (int ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    for (int k = ByteCounter * 8; k < ByteCounter * 8 + 8; ++k) {
      const double fromSinCentre = std::fabs(r[k] - PI / 2), fromCosCentre = std::fabs(r[k]);
      std::uint8_t sinFlag = fromSinCentre < w, cosFlag = fromCosCentre < w;
      const bool unsure = !(std::fabs(x[k]) < ReduceLimit);
      if (unsure | (std::fabs(fromSinCentre - w) < Margin)) sinFlag = SineBit(x[k]);
      if (unsure | (std::fabs(fromCosCentre - w) < Margin)) cosFlag = CosineBit(x[k]);
      sinValue = RLC(sinValue, sinFlag);
      cosValue = RLC(cosValue, cosFlag);
    }
    mask[ByteCounter] = sinValue;
    mask[HalfMaskSize + ByteCounter] = cosValue;
  }
}

void CreateMask(std::uint16_t frq, ToneMask mask) { CreateMaskAt(frq, Diskret, mask); }
