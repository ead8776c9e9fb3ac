#include "mask/CreateMask.h"

#include <cmath>

#include "Settings.h"
#include "mask/ExactBits.h"
#include "mask/Phase.h"
#include "mask/RLC.h"

// A sample's bit says only where its phase x lies within the turn. With
// X = x / 2pi modulo 1 and a = asin(Precision) / 2pi:
//   sin x > Precision  exactly when  |X - 1/4| < W,
//   cos x > Precision  exactly when  |X| < W  (X taken in [-1/2, 1/2)),
// W = 1/4 - a. The sine and cosine halves sample the same times, so one
// phase serves both. Most samples are decided from u = frq * t in plain
// double arithmetic, reduced by rounding (X is about u - round u); the few
// within Margin(u) of an edge are decided again from the exact phase
// (Phase, then ExactBits), so the masks are the same bit for bit as the
// sample-by-sample rule on every host.
//
// The margin. Let t be a sample time and x = Phase(frq, t).
//  - x = 2 PI frq t (1 + e1)(1 + e2)(1 + e3), |e1|, |e2| <= 2^-64 (the two
//    extended products) and |e3| <= 2^-53 (the rounding to double); PI is
//    pi (1 + e0) with |e0| < 3.9e-17. So x / 2pi is within 1.502e-16 frq t
//    of frq t (a subnormal x adds at most 2^-1075).
//  - u = frq * t is within 2^-53 frq t of frq t, and u - round(u) is exact.
//  - |r - 1/4| is computed within 2^-54, |r| exactly; W is within 8.4e-18
//    of 1/4 - a.
// The sum is below u 2.62e-16 + 6.4e-17 < u 2^-51 + 2^-52 = Margin(u), with
// room for the rounding of Margin itself. Where u >= 2^40 the margin would
// reach 2^-11, half of a; every such sample is redone exactly.

// Keeps the compiler from fusing or reordering the double arithmetic below
// (the build also passes -ffp-contract=off).
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace {

// 1/4 - asin(Precision) / 2pi, the double nearest to it.
constexpr double W = 0x1.fd1100abb575ep-3;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double Shifter = 0x1.8p52;
// Beyond this u the margin is too wide to be of use.
constexpr double FastLimit = 0x1p40;

constexpr int HalfSamples = HalfMaskSize * 8;

}  // namespace

void CreateMaskAt(std::uint16_t frq, double period, ToneMask mask, MaskStats* stats) {
  // The times of the 512 samples of each half: repeated double sums.
  double t[HalfSamples];
  double currentTime = 0;
  for (int k = 0; k < HalfSamples; ++k) {
    t[k] = currentTime;
    currentTime = currentTime + period;
  }

  // Each sample's two bits (1: sine, 2: cosine) and whether either is near
  // an edge, in a loop without branches.
  const double f = frq;
  std::uint8_t flags[HalfSamples];
  std::uint8_t unsure[HalfSamples];
  for (int k = 0; k < HalfSamples; ++k) {
    const double u = f * t[k];
    const double r = u - ((u + Shifter) - Shifter);
    const double fromSinCentre = std::fabs(r - 0.25), fromCosCentre = std::fabs(r);
    const double margin = u * 0x1p-51 + 0x1p-52;
    flags[k] = static_cast<std::uint8_t>((fromSinCentre < W) | ((fromCosCentre < W) << 1));
    unsure[k] = static_cast<std::uint8_t>((std::fabs(fromSinCentre - W) < margin) |
                                          (std::fabs(fromCosCentre - W) < margin) | !(u < FastLimit));
  }

  unsigned redone = 0, libmDecided = 0;
  for (int k = 0; k < HalfSamples; ++k) {
    if (unsure[k]) {
      flags[k] = ExactBits(Phase(frq, t[k]), &libmDecided);
      ++redone;
    }
  }

  std::uint8_t sinValue = 0, cosValue = 0;
  for (int ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    for (int k = ByteCounter * 8; k < ByteCounter * 8 + 8; ++k) {
      sinValue = RLC(sinValue, flags[k] & 1);
      cosValue = RLC(cosValue, flags[k] >> 1);
    }
    mask[ByteCounter] = sinValue;
    mask[HalfMaskSize + ByteCounter] = cosValue;
  }
  if (stats != nullptr) {
    stats->redone += redone;
    stats->libmDecided += libmDecided;
  }
}

void CreateMask(std::uint16_t frq, ToneMask mask) { CreateMaskAt(frq, Diskret, mask); }
