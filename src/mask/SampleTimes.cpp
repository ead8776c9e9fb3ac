#include "mask/SampleTimes.h"

#include <cstdint>

#include "mask/DoubleBits.h"

// Why the shortcut is exact. Let x = t[k] >= period = p > 0 lie in a binade
// whose grid (the spacing of its doubles) is g, ending at B (a power of 2;
// the subnormals and the lowest binade share the grid 2^-1074). x is a
// multiple of g, so x + p rounds to x + d, where d is p rounded to a multiple
// of g -- unless p lies exactly halfway between two multiples (a tie, decided
// by the parity of x), or x + p reaches the next binade. If x + d <= B, then
// x + p < B + g/2, whose nearest double is x + d as well (B itself when
// x + d = B, the next binade's grid being 2g). So from x every step adds d
// until the next would pass B: t[k + j] = x + j d, each product and sum exact
// (multiples of g not above B). Ties and binades too close to the top of the
// double range are summed one by one.

void SampleTimes(double period, double (&t)[HalfSamples]) {
  double currentTime = 0;
  t[0] = currentTime;
  // period = mP * 2^eP.
  const DoubleParts p = SplitDouble(period);
  const std::uint64_t mP = p.M;
  const int eP = p.E;
  int k = 0;
  while (k + 1 < HalfSamples) {
    // The grid of currentTime's binade is 2^gridExp; in its units the
    // binade ends at 2^53, currentTime is x, and the period mP / 2^shift.
    const DoubleParts now = SplitDouble(currentTime);
    const std::uint64_t x = now.M;
    const int gridExp = now.E;
    const int shift = gridExp - eP;
    // (gridExp 925 on: binades too close to the top of the double range.)
    if (k == 0 || gridExp >= 925 || mP == 0 || shift < 0 || shift > 62) {
      currentTime = currentTime + period;
      t[++k] = currentTime;
      continue;
    }
    const std::uint64_t rest = shift > 0 ? mP & ((std::uint64_t{1} << shift) - 1) : 0;
    const std::uint64_t half = shift > 0 ? std::uint64_t{1} << (shift - 1) : 1;
    const std::uint64_t d = (mP >> shift) + (shift > 0 && rest > half ? 1 : 0);
    const std::uint64_t steps = d > 0 ? ((std::uint64_t{1} << 53) - x) / d : 0;
    if ((shift > 0 && rest == half) || steps < 1) {
      currentTime = currentTime + period;
      t[++k] = currentTime;
      continue;
    }
    const int n = steps < static_cast<std::uint64_t>(HalfSamples - 1 - k) ? static_cast<int>(steps)
                                                                         : HalfSamples - 1 - k;
    const double step = static_cast<double>(d) * PowerOfTwo(gridExp);
    for (int j = 1; j <= n; ++j) t[k + j] = currentTime + j * step;
    k += n;
    currentTime = t[k];
  }
}
