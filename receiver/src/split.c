/* Each group's band-pass (elliptic, second-order sections in Q14, direct
 * form I) and its comparator with hysteresis; and the window's power of
 * the input and of each band's output, before limiting (each value
 * squared / 256: 64 of them stay within 2^26), and each band's |x| summed. */
#include <limits.h>

#include "internal.h"

/* b0, b1, b2, a1, a2 of each section, a0 = 1 (2^14). The low group's
 * band-pass runs at 4 kHz, on the input's pairs (x[n-2] + 2 x[n-1] + x[n])
 * / 4 taken every other sample (-18 dB at 3.1 kHz, which folds into the
 * band), its output drawn back to 8 kHz along straight lines between its
 * values: pass 680..965 Hz within -1.5..+0.9 dB (the pairing's -1.2 dB at
 * 941 Hz made up in the second section), 38 dB down at 350 and 40 at
 * 440 Hz (the dial tone), 39 from 1190 Hz on. (Each pole and zero is the
 * square of an 8 kHz elliptic design's: the same frequencies and decays.)
 * The high group's, at 8 kHz, 1180..1680 Hz within 1 dB, 15 dB down at
 * 941 Hz and 30 dB from 770 down. The whole pass's gain is about 1 (of the
 * input halved; at most +0.9 dB). Every value is
 * kept within +-16384 and each section's coefficients' magnitudes sum to
 * under 2^17, so no sum leaves 32 bits; every coefficient and value fits
 * 16 bits (keypad_value). */
static const keypad_value low[KEYPAD_LOW_SECTIONS][5] = {{1721, 0, -1721, -8615, 12943},
                                                         {2163, 1773, 2163, -1906, 14594},
                                                         {20419, -28724, 20419, -15024, 15031}};
static const keypad_value high[KEYPAD_HIGH_SECTIONS][5] = {{2020, 2085, 2020, -7818, 13061},
                                                           {7506, -13638, 7506, -17626, 13552}};

void keypad_split_init(keypad_group *g, unsigned which) {
  unsigned i;
  g->coef = which == 0u ? low[0] : high[0];
  g->x[0] = g->x[1] = 0;
  g->in[0] = g->in[1] = 0;
  g->out = 0;
  g->odd = 0;
  for (i = 0; i < KEYPAD_LOW_SECTIONS; ++i) g->y[i][0] = g->y[i][1] = 0;
}

/* A section's sum in Q14 back to a value, clamped to -16384..16383, with
 * one comparison on the common path. (>> of a negative value: an
 * arithmetic shift on every target this is built for.) */
#if INT_MAX == 32767
/* Where int has 16 bits a shift by 14 is a loop of 14 steps, one by 16 a
 * move: the sum's upper half (the value is in range when that lies within
 * -4096..4095) shifted by 2, and the lower half's top two bits. */
static keypad_value q14(int32_t sum) {
  const int16_t hi = (int16_t)(sum >> 16);
  if ((uint16_t)(hi + 4096) > 8191u) return hi < 0 ? -16384 : 16383;
  return (int16_t)(((uint16_t)hi << 2) | ((uint16_t)sum >> 14));
}
#else
static keypad_value q14(int32_t sum) {
  const int32_t v = sum >> 14;
  if ((uint32_t)v + 16384u > 32767u) return v < 0 ? -16384 : 16383;
  return (keypad_value)v;
}
#endif

#define P(c, v) ((int32_t)(c) * (v))
/* One section: its output from its input x and histories; the coefficients
 * c are read through the group (left unknown to the compiler, which would
 * otherwise spell each product out in shifts and adds: 10 to 15
 * instructions in place of one multiply on the Cortex-M0). */
#define SECTION(c, x, x1, x2, y) \
  q14(P((c)[0], x) + P((c)[1], x1) + P((c)[2], x2) - P((c)[3], (y)[0]) - P((c)[4], (y)[1]))
/* The comparator: the bit becomes 1 above +h, 0 below -h, else stays; and
 * the window's peak amplitude, power and sum of |x|. */
static unsigned compare(keypad_group *g, keypad_value v) {
  const keypad_value a = v < 0 ? -v : v;
#if KEYPAD_POWER
  g->power += (uint32_t)((int32_t)v * v) >> 8;
  g->level += (uint32_t)a;
#endif
  if (a > g->peak) g->peak = a;
  if (v > g->hysteresis) g->state = 1u;
  else if (v < -g->hysteresis) g->state = 0u;
  return g->state;
}

unsigned keypad_split(keypad_group group[2], int16_t sample) {
  const keypad_value x = sample >> 1;
#if KEYPAD_POWER
  group[0].input += (uint32_t)((int32_t)x * x) >> 8; /* the input's power: the low group's alone */
#endif
  {
    keypad_group *g = &group[0];
    if (g->odd) {
      /* Sample 2m + 1: the low band's value at 4 kHz sample m. */
      g->in[1] = x;
      g->odd = 0u;
      g->word = (g->word << 1) | compare(g, g->out);
    } else {
      /* Sample 2m: the band-pass's next value, and the low band halfway
       * between it and the one before (one 8 kHz sample late). */
      const keypad_value *c = g->coef;
      const keypad_value u = (((g->in[0] + x) >> 1) + g->in[1]) >> 1;
      const keypad_value x1 = g->x[0], x2 = g->x[1];
      const keypad_value v0 = SECTION(c, u, x1, x2, g->y[0]);
      const keypad_value v1 = SECTION(c + 5, v0, g->y[0][0], g->y[0][1], g->y[1]);
      const keypad_value v2 = SECTION(c + 10, v1, g->y[1][0], g->y[1][1], g->y[2]);
      const keypad_value mid = (g->out + v2) >> 1;
      g->in[0] = x;
      g->x[0] = u;
      g->x[1] = x1;
      g->y[0][1] = g->y[0][0];
      g->y[0][0] = v0;
      g->y[1][1] = g->y[1][0];
      g->y[1][0] = v1;
      g->y[2][1] = g->y[2][0];
      g->y[2][0] = v2;
      g->out = v2;
      g->odd = 1u;
      g->word = (g->word << 1) | compare(g, mid);
    }
  }
  {
    keypad_group *g = &group[1];
    const keypad_value *c = g->coef;
    const keypad_value x1 = g->x[0], x2 = g->x[1];
    const keypad_value v0 = SECTION(c, x, x1, x2, g->y[0]);
    const keypad_value v1 = SECTION(c + 5, v0, g->y[0][0], g->y[0][1], g->y[1]);
    g->x[0] = x;
    g->x[1] = x1;
    g->y[0][1] = g->y[0][0];
    g->y[0][0] = v0;
    g->y[1][1] = g->y[1][0];
    g->y[1][0] = v1;
    g->word = (g->word << 1) | compare(g, v1);
  }
  return ++group[0].bits == 32u;
}
