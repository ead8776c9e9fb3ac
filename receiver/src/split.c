/* Each group's band-pass (elliptic, second-order sections in Q14, direct
 * form I) and its comparator with hysteresis. */
#include "internal.h"

/* b0, b1, b2, a1, a2 of each section, a0 = 1 (2^14). The low group's pass
 * 680..965 Hz within 1 dB, 40 dB down at 350 and 440 Hz (the dial tone)
 * and from 1190 Hz on; the high group's 1180..1680 Hz within 1 dB, 15 dB
 * down at 941 Hz and 30 dB from 770 down. Each section's gain is at most 1,
 * the whole pass's 1 (of the input halved): with every value within
 * +-16384, no sum leaves 32 bits. */
static const int32_t low[KEYPAD_LOW_SECTIONS][5] = {{911, 0, -911, -24866, 14562},
                                                    {1690, -1836, 1690, -23193, 15463},
                                                    {21626, -39916, 21626, -27575, 15693}};
static const int32_t high[KEYPAD_HIGH_SECTIONS][5] = {{2020, 2085, 2020, -7818, 13061},
                                                      {7506, -13638, 7506, -17626, 13552}};

static int32_t clamp(int32_t v) { return v > 16383 ? 16383 : v < -16384 ? -16384 : v; }

/* One section: its output from its input x and histories. (>> of a
 * negative value: an arithmetic shift on every target this is built for.) */
#define SECTION(c, x, x1, x2, y)                                                                       \
  clamp((c[0] * (x) + c[1] * (x1) + c[2] * (x2) - c[3] * (y)[0] - c[4] * (y)[1]) >> 14)

unsigned keypad_split(keypad_group *g, unsigned which, int16_t sample) {
  int32_t x = sample >> 1, a;
  const int32_t x1 = g->x[0], x2 = g->x[1];
  g->x[0] = x;
  g->x[1] = x1;
  if (which == 0u) {
    const int32_t v0 = SECTION(low[0], x, x1, x2, g->y[0]);
    const int32_t v1 = SECTION(low[1], v0, g->y[0][0], g->y[0][1], g->y[1]);
    const int32_t v2 = SECTION(low[2], v1, g->y[1][0], g->y[1][1], g->y[2]);
    g->y[0][1] = g->y[0][0];
    g->y[0][0] = v0;
    g->y[1][1] = g->y[1][0];
    g->y[1][0] = v1;
    g->y[2][1] = g->y[2][0];
    g->y[2][0] = v2;
    x = v2;
  } else {
    const int32_t v0 = SECTION(high[0], x, x1, x2, g->y[0]);
    const int32_t v1 = SECTION(high[1], v0, g->y[0][0], g->y[0][1], g->y[1]);
    g->y[0][1] = g->y[0][0];
    g->y[0][0] = v0;
    g->y[1][1] = g->y[1][0];
    g->y[1][0] = v1;
    x = v1;
  }
  a = x < 0 ? -x : x;
  if (a > g->peak) g->peak = a;

  if (x > g->hysteresis) g->state = 1u;
  else if (x < -g->hysteresis) g->state = 0u;
  return g->state;
}
