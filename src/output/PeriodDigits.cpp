/*
 * Prints the period with six decimals and drops the decimal point, which multiplies it by a
 * million: 1.5 becomes 1.500000, then 1500000.
 */
#include "output/PeriodDigits.h"

#include <cstdio>

std::size_t PeriodDigits(double period, char* out, std::size_t size) {
  // %.6f rounds the exact binary value; the longest double needs 317 bytes.
  char fixed[400];
  const int n = std::snprintf(fixed, sizeof fixed, "%.6f", period);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof fixed) return 0;
  const char* p = fixed;
  if (*p == '-') ++p;
  bool zero = true;
  for (const char* q = p; *q; ++q) {
    if (*q >= '1' && *q <= '9') zero = false;
  }
  std::size_t len = 0;
  // A zero period keeps its seven zeros; otherwise nothing would be left.
  bool leading = !zero;
  for (; *p; ++p) {
    if (*p == '.') continue;
    if (leading && *p == '0') continue;
    leading = false;
    if (len + 1 >= size) return 0;
    out[len++] = *p;
  }
  out[len] = 0;
  return len;
}
