#include "mask/CreateMask.h"

#include "mask/Classify.h"
#include "mask/ExactBits.h"
#include "mask/Phase.h"
#include "mask/SampleTimes.h"

// A sample's bit says only where its phase x lies within the turn. With
// X = x / 2pi modulo 1 and a = asin(Precision) / 2pi:
//   sin x > Precision  exactly when  |X - 1/4| < W,
//   cos x > Precision  exactly when  |X| < W  (X taken in [-1/2, 1/2)),
// W = 1/4 - a. The sine and cosine halves sample the same times, so one
// phase serves both. Most samples are decided from u = frq * t in plain
// double arithmetic, reduced by rounding (X is about r = u - round u:
// Classify); the few within the margin M of an edge are decided again from
// the exact phase (Phase, then ExactBits), so the masks are the same bit for
// bit as the sample-by-sample rule, on every host.
//
// The margin. Let t be a sample time and x = Phase(frq, t).
//  - x = 2 PI frq t (1 + e1)(1 + e2)(1 + e3), |e1|, |e2| <= 2^-64 (the two
//    extended products) and |e3| <= 2^-53 (the rounding to double); PI is
//    pi (1 + e0) with |e0| < 3.9e-17. So x / 2pi is within 1.502e-16 frq t
//    of frq t (a subnormal x adds at most 2^-1075).
//  - u = frq * t is within 2^-53 frq t of frq t, and u - round(u) is exact.
//  - |r - 1/4| is computed within 2^-54, |r| exactly; W is within 8.4e-18
//    of 1/4 - a, and W - M, W + M within 2^-56 of their values.
// With U the largest u of the mask (the times only grow), the sum is below
// U 2.62e-16 + 7.8e-17 < U 2^-51 + 2^-52 = M, with room for the rounding of
// M itself. A sample is decided fast only when its |r - 1/4| and |r| are
// both at least M from W. (A sample near r = +-1/2 whose X lies in the next
// turn is no trouble: no edge lies within a of +-1/2.) From U = 2^40 on, the
// margin is 2^-11 or more and few samples could be decided fast anyway: all
// of such a mask is decided from the exact phases, which also keeps u below
// 2^51, where the reduction by rounding holds.

namespace {

// From this U on the fast decision is not tried.
constexpr double FastLimit = 0x1p40;

}  // namespace

void CreateMask(std::uint16_t frq, double Diskret, ToneMask mask, MaskStats* stats) {
  double t[HalfSamples];
  SampleTimes(Diskret, t);
  const double f = frq;
  const double U = f * t[HalfSamples - 1];
  std::uint8_t unsure[HalfMaskSize];
  if (U < FastLimit) {
    if (!Classify(t, f, U * 0x1p-51 + 0x1p-52, mask, unsure)) return;
  } else {
    for (std::uint8_t& u : unsure) u = 0xFF;
  }

  unsigned redone = 0, libmDecided = 0;
  for (int ByteCounter = 0; ByteCounter < HalfMaskSize; ++ByteCounter) {
    if (unsure[ByteCounter] == 0) continue;
    for (int BitCounter = 0; BitCounter < 8; ++BitCounter) {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> BitCounter);
      if ((unsure[ByteCounter] & bit) == 0) continue;
      const std::uint8_t flags = ExactBits(Phase(frq, t[ByteCounter * 8 + BitCounter]), &libmDecided);
      const auto set = [bit](std::uint8_t& byte, bool on) {
        byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
      };
      set(mask[ByteCounter], flags & 1);
      set(mask[HalfMaskSize + ByteCounter], flags & 2);
      ++redone;
    }
  }
  if (stats != nullptr) {
    stats->redone += redone;
    stats->libmDecided += libmDecided;
  }
}
