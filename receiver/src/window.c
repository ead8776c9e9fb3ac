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
#ifndef KEYPAD_TAIL
#define KEYPAD_TAIL 3u /* h: the last window's peak / 4 (12 dB below) */
#endif
#ifndef KEYPAD_MEAN
#define KEYPAD_MEAN 48u /* the key's windows' mean M at least 0.75 of the window */
#endif
#ifndef KEYPAD_TWIST_X10
#define KEYPAD_TWIST_X10 32u /* the groups' amplitudes within 3.2 (10 dB) of each other */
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
/* From a window's first half (32 samples) to its second the table turns
 * with the tone: the turn is 1024 * (f - f_table) * 32 / 8000, a tone's own
 * as listed (its table within a few hertz), with a range of +-125 Hz, which
 * tells a tone 63..125 Hz off (whose whole window's turn wraps into the
 * zone) from one within it. The half turns' mean may be at most 45 Hz off
 * (184 units of 250/1024 Hz). */
static const int16_t half_turn_of[2][4] = {{16, -20, -20, 8}, {0, -70, -82, -33}};
#define KEYPAD_HALF_ZONE 184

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

/* The group's strongest tone: its index, *m its M, *second (unless NULL)
 * the next M; keeps every tone's Cs, Cc and *turn, the strongest one's turn
 * since the last window less its tone's, -512..511, and *half its turn
 * from the window's first half to its second less its tone's. */
static unsigned strongest(keypad_group *g, unsigned which, uint16_t *m, int32_t *turn, int32_t *half,
                          uint16_t *second) {
  unsigned t, best = 0;
  uint16_t top = 0, next = 0;
  uint32_t top_p = 0;
  for (t = 0; t < 4u; ++t) {
    const int16_t s = tonetab_bank_cs(&g->bank, t), c = tonetab_bank_cc(&g->bank, t);
    const uint16_t v = (uint16_t)((s < 0 ? -s : s) + (c < 0 ? -c : c));
    const uint32_t p = (uint32_t)((int32_t)s * s + (int32_t)c * c);
    if (p <= top_p && v > next) next = v;
    if (p > top_p) {
      if (top > next) next = top;
      top_p = p;
      top = v;
      best = t;
      *turn = (int32_t)((uint32_t)(phase_of(s, c) - phase_of(g->cs[t], g->cc[t]) - turn_of[which][t] + 512) & 1023u) - 512;
      *half = (int32_t)((uint32_t)(phase_of(s - g->half_cs[t], c - g->half_cc[t]) -
                                   phase_of(g->half_cs[t], g->half_cc[t]) - half_turn_of[which][t] + 512) &
                        1023u) -
              512;
    }
    g->cs[t] = s;
    g->cc[t] = c;
  }
  *m = top;
  if (second) *second = next;
  tonetab_bank_restart(&g->bank);
  return best;
}

/* The recent keys' levels fall by 1/128 a window (8.5 dB a second). */
static void fall(keypad_receiver *r) {
  unsigned i, g;
  for (i = 0; i < KEYPAD_RECENT; ++i)
    for (g = 0; g < 2u; ++g) r->recent[i].level[g] -= r->recent[i].level[g] >> 7;
}

/* Whether the key is a faint copy (an echo) of a recent key: the same
 * digit, track_db or more below it in both groups. */
static int echo(const keypad_receiver *r) {
  const keypad_tone *k = &r->tone;
  unsigned i;
  if (r->track == 0) return 0;
  for (i = 0; i < KEYPAD_RECENT; ++i) {
    const keypad_recent *p = &r->recent[i];
    if (p->key == k->key && (int64_t)k->least[0] * 32768 <= (int64_t)p->level[0] * r->track &&
        (int64_t)k->least[1] * 32768 <= (int64_t)p->level[1] * r->track)
      return 1;
  }
  return 0;
}

/* The key answered joins the recent ones. */
static void remember(keypad_receiver *r) {
  unsigned i;
  for (i = KEYPAD_RECENT - 1u; i > 0u; --i) r->recent[i] = r->recent[i - 1u];
  r->recent[0].key = r->tone.key;
  r->recent[0].level[0] = r->tone.peak[0];
  r->recent[0].level[1] = r->tone.peak[1];
}

static void begin(keypad_tone *k, char key, const unsigned tone[2], const uint16_t m[2], const int32_t peak[2],
                  const int32_t half[2]) {
  unsigned g;
  k->key = key;
  k->answered = 0;
  k->gap = 0;
  k->windows = 1;
  k->turns = 0;
  k->wild = 0;
  for (g = 0; g < 2u; ++g) {
    k->tone[g] = (uint8_t)tone[g];
    k->sum[g] = k->top[g] = k->last[g] = m[g];
    k->next[g] = 0;
    k->turn[g] = 0;
    k->half_turn[g] = half[g];
    k->peak[g] = k->least[g] = peak[g];
  }
}

/* Another window of the key: its M and, when the window before was one
 * too and both were about as strong (not the key's first or last part,
 * whose phase the band-pass's rise and fall bend), its turns. */
static void add(keypad_tone *k, const uint16_t m[2], const int32_t turn[2], const int32_t peak[2],
                const int32_t half[2]) {
  unsigned g;
  int even = k->gap == 0u;
  if (k->windows < 255u) ++k->windows;
  for (g = 0; g < 2u; ++g) {
    const uint16_t lo = m[g] < k->last[g] ? m[g] : k->last[g], hi = m[g] < k->last[g] ? k->last[g] : m[g];
    if (5u * lo < 3u * hi) even = 0;
    k->last[g] = m[g];
  }
  for (g = 0; g < 2u; ++g) {
    if (peak[g] > k->peak[g]) k->peak[g] = peak[g];
    if (peak[g] < k->least[g]) k->least[g] = peak[g];
    k->half_turn[g] += half[g];
    if (k->sum[g] < 60000u) k->sum[g] = (uint16_t)(k->sum[g] + m[g]);
    if (m[g] > k->top[g]) {
      k->next[g] = k->top[g];
      k->top[g] = m[g];
    } else if (m[g] > k->next[g]) {
      k->next[g] = m[g];
    }
  }
  if (even && k->turns < 255u) {
    ++k->turns;
    for (g = 0; g < 2u; ++g) {
      const int32_t zone = zone_of[g][k->tone[g]];
      k->turn[g] += turn[g];
      if (2 * turn[g] > 3 * zone || 2 * turn[g] < -3 * zone) ++k->wild;
    }
  }
  k->gap = 0;
}

/* Whether the key has lasted long enough and held its frequencies. */
static int heard(const keypad_tone *k) {
  unsigned g;
  if (k->windows < 4u || k->turns < 2u || k->wild > 0u) return 0;
  /* The twist: the groups' amplitudes within KEYPAD_TWIST_X10 / 10 of each
   * other (a voice's or music's bands seldom are); 0 with bits. */
  if ((int64_t)k->peak[0] * 10 > (int64_t)k->peak[1] * KEYPAD_TWIST_X10 ||
      (int64_t)k->peak[1] * 10 > (int64_t)k->peak[0] * KEYPAD_TWIST_X10)
    return 0;
  for (g = 0; g < 2u; ++g) {
    const int32_t zone = zone_of[g][k->tone[g]] * (int32_t)k->turns;
    if (k->sum[g] * 8u < KEYPAD_LENGTH_X8 * k->next[g]) return 0;
    /* The limited tone's mean share: a tone holds the comparator's output,
     * a voice's or music's strongest component in the band less so. */
    if (k->sum[g] < KEYPAD_MEAN * (unsigned)k->windows) return 0;
    if (k->turn[g] > zone || k->turn[g] < -zone) return 0;
    if (k->half_turn[g] > KEYPAD_HALF_ZONE * (int32_t)k->windows ||
        k->half_turn[g] < -KEYPAD_HALF_ZONE * (int32_t)k->windows)
      return 0;
  }
  return 1;
}

char keypad_window(keypad_receiver *r) {
  keypad_tone *k = &r->tone;
  uint16_t m[2], second;
  int32_t turn[2] = {0, 0}, half[2] = {0, 0}, peak[2];
  unsigned tone[2], g;
  char key;
  int named;
  for (g = 0; g < 2u; ++g) {
    tone[g] = strongest(&r->group[g], g, &m[g], &turn[g], &half[g], g ? &second : NULL);
    peak[g] = r->group[g].peak;
    r->group[g].peak = 0;
    /* h follows the band's level, KEYPAD_TAIL below the last window's
     * peak (never under the floor): a tone's ringing tail stops the
     * comparator soon after the tone. */
    {
      const int32_t h = peak[g] >> KEYPAD_TAIL;
      r->group[g].hysteresis = h > r->floor ? h : r->floor;
    }
  }
  /* In the high group the tones lie farther apart than the turn tells
   * (+-62 Hz): a tone between two of them, as strong in both tables, would
   * be taken for one of them; it names no key. */
  named = m[0] >= KEYPAD_ON && m[1] >= KEYPAD_ON && 2u * m[1] >= 3u * second;
  key = named ? keypad_keys[tone[0]][tone[1]] : 0;
  fall(r);
  if (k->key != 0 && key == k->key) {
    add(k, m, turn, peak, half);
  } else {
    /* A window naming no key is let pass within the tone; one naming
     * another starts that one. */
    if (k->key != 0 && key == 0 && ++k->gap <= KEYPAD_GAP) return 0;
    k->key = 0;
    if (key == 0) return 0;
    begin(k, key, tone, m, peak, half);
  }
  if (k->answered || !heard(k)) return 0;
  k->answered = 1;
  if (echo(r)) return 0;
  remember(r);
  return k->key;
}
