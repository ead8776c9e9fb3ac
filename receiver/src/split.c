/* Each group's band-pass (elliptic, second-order sections in Q14, direct
 * form I) and its comparator with hysteresis. */
#include "internal.h"

#ifndef TONETAB_DETECTOR_READ
#define TONETAB_DETECTOR_READ(p) (*(p))
#endif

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

unsigned keypad_split(keypad_group *g, unsigned which, int16_t sample) {
  const int32_t(*c)[5] = which ? high : low;
  const unsigned sections = which ? KEYPAD_HIGH_SECTIONS : KEYPAD_LOW_SECTIONS;
  int32_t x = sample / 2, x1 = g->x[0], x2 = g->x[1], a;
  unsigned s;
  g->x[0] = x;
  g->x[1] = x1;
  for (s = 0; s < sections; ++s) {
    int32_t *y = g->y[s];
    const int32_t v = clamp((c[s][0] * x + c[s][1] * x1 + c[s][2] * x2 - c[s][3] * y[0] - c[s][4] * y[1]) / 16384);
    /* This section's output is the next one's input. */
    x2 = y[1];
    x1 = y[0];
    y[1] = y[0];
    y[0] = v;
    x = v;
  }
  a = x < 0 ? -x : x;
  if (a > g->peak) g->peak = a;
  /* The output's power, and against the watched tone's bits: the tone's
   * share of the band before the comparator throws the level away. */
  g->energy += (uint32_t)(a * a) >> 6;
  if (g->watch && g->taken < KEYPAD_WINDOW) {
    const unsigned i = g->taken, bit = 0x80u >> (i & 7u);
    g->watch_s += TONETAB_DETECTOR_READ(g->watch + (i >> 3)) & bit ? x : -x;
    g->watch_c += TONETAB_DETECTOR_READ(g->watch + 64u + (i >> 3)) & bit ? x : -x;
  }
  ++g->taken;
  if (x > g->hysteresis) g->state = 1u;
  else if (x < -g->hysteresis) g->state = 0u;
  return g->state;
}
