/* A full window of both groups: each group's strongest tone, its phase's
 * turn since the window before, the level that sets the hysteresis, and the
 * key's run of windows to its digit. */
#include "internal.h"

/* M = |Cs| + |Cc| of a group's tone over the window: for a limited tone
 * (a square wave) against its table it is the same at every phase (P
 * varies by 3 dB with the phase), the window's length for a perfect match. */
#ifndef KEYPAD_ON
#define KEYPAD_ON 32u /* a window names a tone with M >= 0.5 of the window */
#endif
#ifndef KEYPAD_GAP
#define KEYPAD_GAP 1u /* windows without the key let pass within its tone */
#endif
#ifndef KEYPAD_LENGTH_X8
#define KEYPAD_LENGTH_X8 28u /* the tone's M summed over its next-largest, in eighths: 3.5 windows */
#endif

/* Each tone's phase turn over one window, 1024ths of a turn:
 * 1024 * frac(f * 64 / 8000); and the largest offset from it accepted,
 * halfway between the data sheet's accepted (1.5% + 2 Hz) and refused
 * (3.5%) errors, 2.5% + 1 Hz, at 125/1024 Hz a unit. */
static const int16_t turn_of[2][4] = {{590, 164, 836, 541}, {688, 705, 836, 66}};
static const int16_t zone_of[2][4] = {{151, 166, 183, 201}, {256, 282, 311, 343}};

/* The phase of (Cs, Cc), 1024ths of a turn, along the diamond
 * |Cs| + |Cc| = M: linear in the phase of a limited tone. */
static int32_t phase_of(int32_t s, int32_t c) {
  const int32_t m = (s < 0 ? -s : s) + (c < 0 ? -c : c);
  if (m == 0) return 0;
  if (s >= 0 && c >= 0) return 256 * c / m;
  if (s < 0 && c >= 0) return 256 + 256 * -s / m;
  if (s < 0) return 512 + 256 * -c / m;
  return 768 + 256 * s / m;
}

/* The group's strongest tone: its index, *m its M; keeps every tone's Cs,
 * Cc and *turn, the strongest one's turn since the last window less its
 * tone's, -512..511. */
static unsigned strongest(keypad_group *g, unsigned which, uint16_t *m, int32_t *turn) {
  unsigned t, best = 0;
  uint16_t top = 0;
  for (t = 0; t < 4u; ++t) {
    const int16_t s = tonetab_bank_cs(&g->bank, t), c = tonetab_bank_cc(&g->bank, t);
    const uint16_t v = (uint16_t)((s < 0 ? -s : s) + (c < 0 ? -c : c));
    if (v > top) {
      top = v;
      best = t;
      *turn = (int32_t)((uint32_t)(phase_of(s, c) - phase_of(g->cs[t], g->cc[t]) - turn_of[which][t] + 512) & 1023u) - 512;
    }
    g->cs[t] = s;
    g->cc[t] = c;
  }
  *m = top;
  tonetab_bank_restart(&g->bank);
  return best;
}

/* The level: the recent keys' amplitude, which falls by 1/128 a window
 * (8.5 dB a second) and rises to a named window's peak; h follows it. */
static void follow(keypad_receiver *r, keypad_group *g, int named) {
  int32_t h;
  g->level -= g->level >> 7;
  if (named && g->peak > g->level) g->level = g->peak;
  g->peak = 0;
  h = (int32_t)(((int64_t)g->level * r->track) >> 15);
  g->hysteresis = h > r->floor ? h : r->floor;
}

static void begin(keypad_tone *k, char key, const unsigned tone[2], const uint16_t m[2]) {
  unsigned g;
  k->key = key;
  k->answered = 0;
  k->gap = 0;
  k->windows = 1;
  k->turns = 0;
  k->wild = 0;
  for (g = 0; g < 2u; ++g) {
    k->tone[g] = (uint8_t)tone[g];
    k->sum[g] = k->top[g] = m[g];
    k->next[g] = 0;
    k->turn[g] = 0;
  }
}

/* Another window of the key: its M and, when the window before was one
 * too, its turns. */
static void add(keypad_tone *k, const uint16_t m[2], const int32_t turn[2]) {
  unsigned g;
  if (k->windows < 255u) ++k->windows;
  for (g = 0; g < 2u; ++g) {
    if (k->sum[g] < 60000u) k->sum[g] = (uint16_t)(k->sum[g] + m[g]);
    if (m[g] > k->top[g]) {
      k->next[g] = k->top[g];
      k->top[g] = m[g];
    } else if (m[g] > k->next[g]) {
      k->next[g] = m[g];
    }
  }
  if (k->gap == 0u && k->turns < 255u) {
    ++k->turns;
    for (g = 0; g < 2u; ++g) {
      const int32_t zone = zone_of[g][k->tone[g]];
      k->turn[g] += turn[g];
      if (turn[g] > 2 * zone || turn[g] < -2 * zone) ++k->wild;
    }
  }
  k->gap = 0;
}

/* Whether the key has lasted long enough and held its frequencies. */
static int heard(const keypad_tone *k) {
  unsigned g;
  if (k->turns < 2u || k->wild > 0u) return 0;
  for (g = 0; g < 2u; ++g) {
    const int32_t zone = zone_of[g][k->tone[g]] * (int32_t)k->turns;
    if (k->sum[g] * 8u < KEYPAD_LENGTH_X8 * k->next[g]) return 0;
    if (k->turn[g] > zone || k->turn[g] < -zone) return 0;
  }
  return 1;
}

char keypad_window(keypad_receiver *r) {
  keypad_tone *k = &r->tone;
  uint16_t m[2];
  int32_t turn[2] = {0, 0};
  unsigned tone[2], g;
  char key;
  int named;
  for (g = 0; g < 2u; ++g) tone[g] = strongest(&r->group[g], g, &m[g], &turn[g]);
  named = m[0] >= KEYPAD_ON && m[1] >= KEYPAD_ON;
  key = named ? keypad_keys[tone[0]][tone[1]] : 0;
  for (g = 0; g < 2u; ++g) follow(r, &r->group[g], named);
  if (k->key != 0 && key == k->key) {
    add(k, m, turn);
  } else {
    if (k->key != 0 && ++k->gap <= KEYPAD_GAP) return 0;
    k->key = 0;
    if (key == 0) return 0;
    begin(k, key, tone, m);
  }
  if (k->answered || !heard(k)) return 0;
  k->answered = 1;
  return k->key;
}
