/* Levels in dB as amplitudes, without floating point. */
#include "internal.h"

/* 32768 * 10^(-k/20), k = 0..19. */
static const int32_t tenth_db[20] = {32768, 29205, 26029, 23198, 20675, 18427, 16423, 14637, 13045, 11627,
                                     10362, 9235,  8231,  7336,  6538,  5827,  5193,  4629,  4125,  3677};

int32_t keypad_below(int db) {
  int32_t v;
  if (db < 0) db = 0;
  v = tenth_db[db % 20];
  for (; db >= 20; db -= 20) v /= 10;
  return v;
}

int32_t keypad_amplitude(int dbfs) {
  /* Full scale, 32767, is 16384 at the band-pass's output (its input is
   * halved, its pass's gain 1). */
  return (int32_t)(((int64_t)16384 * keypad_below(-dbfs) + 16384) >> 15);
}
