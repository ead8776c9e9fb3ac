/* A full window of both groups: each group's strongest tone, its phase's
 * turn since the window before, the level that sets the hysteresis, and the
 * key's run of windows to its digit. */
#include <limits.h>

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
#if KEYPAD_POWER
#define KEYPAD_MEAN 44u /* the key's windows' mean M at least 0.69 of the window */
#else
#define KEYPAD_MEAN 48u /* 0.75 where no power rule holds speech back */
#endif
#endif
#ifndef KEYPAD_APART_X8
#define KEYPAD_APART_X8 12u /* the high group's strongest M at least 1.5 times the next */
#endif
#ifndef KEYPAD_TWIST_X10
#define KEYPAD_TWIST_X10 32u /* the groups' amplitudes within 3.2 (10 dB) of each other */
#endif
#ifndef KEYPAD_SHARE_X8
#define KEYPAD_SHARE_X8 4u /* the pair's power at least 4/8 of the input's */
#endif
#ifndef KEYPAD_FLAT_X256
#define KEYPAD_FLAT_X256 690u /* the bands' flatness summed at most 2.70 */
#endif
#ifndef KEYPAD_FLAT_LOW_X256
#define KEYPAD_FLAT_LOW_X256 369u /* and the low band's at most 1.44 */
#endif
#ifndef KEYPAD_FLAT_LATE_X256
#define KEYPAD_FLAT_LATE_X256 348u /* or 1.36 for a key answered after its sixth window */
#endif
#ifndef KEYPAD_FLAT_HIGH_X256
#define KEYPAD_FLAT_HIGH_X256 358u /* and the high band's at most 1.40 */
#endif
#ifndef KEYPAD_FLAT_WEAK_X256
#define KEYPAD_FLAT_WEAK_X256 384u /* or 1.5 where the high band holds under half the low one's power */
#endif
#ifndef KEYPAD_POWER_TWIST
#define KEYPAD_POWER_TWIST 10u /* the bands' power within 10 dB of each other */
#endif
#ifndef KEYPAD_OUTSIDE
#define KEYPAD_OUTSIDE 128u /* a background outside both groups: over 128 times the power in them */
#endif
#ifndef KEYPAD_DECIDE
#define KEYPAD_DECIDE 5u /* a key going on past 5 windows is answered by its verdict at 5 */
#endif
#ifndef KEYPAD_RISE
#define KEYPAD_RISE 4 /* a key begins again at a window 12 dB over its peak so far */
#endif
#ifndef KEYPAD_MEAN_ZONE_X5
#define KEYPAD_MEAN_ZONE_X5 4u /* the key's mean turn within 4/5 of the zone: 2% + 0.8 Hz */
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
 * zone) from one within it (and turns a window's turn one wrap further
 * where they disagree: turns()). The half turns' mean may be at most
 * 60 Hz off (246 units of 250/1024 Hz): the half is coarse, and near
 * 1333 Hz biased (a key 1.5% + 2 Hz under 1336 Hz reads 25..53 Hz low).
 * One a table: the high group's last two, 1320 and 1455 Hz, are 1336 and
 * 1477 Hz's second ones. */
static const int16_t half_turn_of[2][KEYPAD_HIGH_TABLES] = {{16, -20, -20, 8, 0, 0}, {0, -70, -82, -33, 66, 90}};
#define KEYPAD_HALF_ZONE 246

/* 256 * x / m, rounded down, for 0 <= x <= m, 1 <= m <= 2 * KEYPAD_WINDOW
 * (|Cs| + |Cc| of a window or of a half; x, one of them, within
 * KEYPAD_WINDOW). Where int has 32 bits, by the
 * reciprocal ceil(2^24 / m): x * it / 2^16 is 256 x / m plus less than
 * 128 / 2^16, under the 1 / m that separates it from the next integer, so
 * the quotient is exact (and x * it < 2^25); a division is a library call
 * of some 50 instructions on the Cortex-M0. Where int has 16 bits (the
 * AVR, whose RAM the table would cost), by a 16-bit division. */
#if INT_MAX == 32767
static uint16_t diamond(uint16_t x, uint16_t m) { return (uint16_t)(((unsigned)x << 8) / m); }
#else
typedef char keypad_window_within_reciprocals[KEYPAD_WINDOW <= 64u ? 1 : -1];
static const uint32_t reciprocal[2u * 64u] = {
    16777216u, 8388608u, 5592406u, 4194304u, 3355444u, 2796203u, 2396746u, 2097152u,
    1864136u, 1677722u, 1525202u, 1398102u, 1290556u, 1198373u, 1118482u, 1048576u,
    986896u, 932068u, 883012u, 838861u, 798916u, 762601u, 729445u, 699051u,
    671089u, 645278u, 621379u, 599187u, 578525u, 559241u, 541201u, 524288u,
    508401u, 493448u, 479350u, 466034u, 453439u, 441506u, 430186u, 419431u,
    409201u, 399458u, 390168u, 381301u, 372828u, 364723u, 356963u, 349526u,
    342393u, 335545u, 328966u, 322639u, 316552u, 310690u, 305041u, 299594u,
    294338u, 289263u, 284360u, 279621u, 275037u, 270601u, 266306u, 262144u,
    258112u, 254201u, 250407u, 246724u, 243149u, 239675u, 236299u, 233017u,
    229825u, 226720u, 223697u, 220753u, 217886u, 215093u, 212370u, 209716u,
    207127u, 204601u, 202136u, 199729u, 197380u, 195084u, 192842u, 190651u,
    188509u, 186414u, 184366u, 182362u, 180401u, 178482u, 176603u, 174763u,
    172961u, 171197u, 169467u, 167773u, 166112u, 164483u, 162886u, 161320u,
    159784u, 158276u, 156797u, 155345u, 153920u, 152521u, 151147u, 149797u,
    148471u, 147169u, 145889u, 144632u, 143396u, 142180u, 140986u, 139811u,
    138655u, 137519u, 136401u, 135301u, 134218u, 133153u, 132105u, 131072u,
};
static uint32_t diamond(uint32_t x, uint32_t m) { return (x * reciprocal[m - 1u]) >> 16; }
#endif

/* The phase of (Cs, Cc), 1024ths of a turn, along the diamond
 * |Cs| + |Cc| = M: linear in the phase of a limited tone. */
static int32_t phase_of(int32_t s, int32_t c) {
  const int32_t m = (s < 0 ? -s : s) + (c < 0 ? -c : c);
  if (m == 0) return 0;
  if (s >= 0 && c >= 0) return (int32_t)diamond((uint32_t)c, (uint32_t)m);
  if (s < 0 && c >= 0) return 256 + (int32_t)diamond((uint32_t)-s, (uint32_t)m);
  if (s < 0) return 512 + (int32_t)diamond((uint32_t)-c, (uint32_t)m);
  return 768 + (int32_t)diamond((uint32_t)s, (uint32_t)m);
}

/* The strongest table of a group's window, and its counts a window
 * before. */
typedef struct keypad_found {
  unsigned table;
  tonetab_counts was;
} keypad_found;

/* The group's strongest tone: its index, *m its M (at most the window's
 * length: a table off its tone's frequency answers up to 1.4 times that at
 * some phases), *second (unless NULL) the next tone's M, *found the
 * table (for turns()); keeps every table's counts as the last window's. */
static unsigned strongest(keypad_group *g, unsigned which, uint16_t *m, uint16_t *second, keypad_found *found) {
  const unsigned n = KEYPAD_TABLES_OF(which);
  /* In int: |Cs|, |Cc| <= 64, so P <= 8192 and M <= 128 even where int
   * has 16 bits. */
  const int taken = (int)g->bank.taken;
  unsigned t, best = 0, top_p = 0, next = 0, tone;
  unsigned v[KEYPAD_HIGH_TABLES];
  for (t = 0; t < n; ++t) {
    const int s = taken - 2 * (int)g->counts[t].sine, c = taken - 2 * (int)g->counts[t].cosine;
    const unsigned p = (unsigned)(s * s + c * c);
    v[t] = (unsigned)((s < 0 ? -s : s) + (c < 0 ? -c : c));
    if (p > top_p) {
      top_p = p;
      best = t;
    }
  }
  found->table = best;
  found->was = g->last[best];
  for (t = 0; t < n; ++t) g->last[t] = g->counts[t];
  /* The next tone: a column's two tables are one tone. */
  tone = KEYPAD_TONE_OF(best);
  for (t = 0; t < n; ++t)
    if (KEYPAD_TONE_OF(t) != tone && v[t] > next) next = v[t];
  *m = (uint16_t)(v[best] > KEYPAD_WINDOW ? KEYPAD_WINDOW : v[best]);
  if (second) *second = (uint16_t)next;
  tonetab_bank_restart(&g->bank);
  return tone;
}

/* The turns of the strongest table alone (their phases divide; found only
 * for a window that names a key): *turn its turn since the last window
 * less its tone's, -512..511 (but see below), and *half its turn from the
 * window's first half to its second less its tone's. */
static void turns(const keypad_group *g, unsigned which, const keypad_found *found, int32_t *turn, int32_t *half) {
  const unsigned best = found->table;
  const int32_t s = (int32_t)KEYPAD_WINDOW - 2 * (int32_t)g->last[best].sine;
  const int32_t c = (int32_t)KEYPAD_WINDOW - 2 * (int32_t)g->last[best].cosine;
  const int32_t was_s = (int32_t)KEYPAD_WINDOW - 2 * (int32_t)found->was.sine;
  const int32_t was_c = (int32_t)KEYPAD_WINDOW - 2 * (int32_t)found->was.cosine;
  const int32_t hs = (int32_t)KEYPAD_WINDOW / 2 - 2 * (int32_t)g->middle[best].sine;
  const int32_t hc = (int32_t)KEYPAD_WINDOW / 2 - 2 * (int32_t)g->middle[best].cosine;
  int32_t apart;
  *turn = (int32_t)((uint32_t)(phase_of(s, c) - phase_of(was_s, was_c) -
                               turn_of[which][KEYPAD_TONE_OF(best)] + 512) &
                    1023u) -
          512;
  *half = (int32_t)((uint32_t)(phase_of(s - hs, c - hc) - phase_of(hs, hc) - half_turn_of[which][best] + 512) & 1023u) -
          512;
  /* The window's turn wraps at +-62.5 Hz; the half's, twice as coarse,
   * reaches +-125 Hz. Where the two disagree by more than 78 Hz (640
   * units of the turn's) the turn is taken one wrap further: 1633 Hz
   * + 3.5% (57 Hz off) turns by about 470 units, which the window's noise
   * pushes past 512 at times, where it would read as -550 and pull the
   * key's mean turn back into the zone. */
  apart = 2 * *half - *turn;
  if (apart > 640) *turn += 1024;
  else if (apart < -640) *turn -= 1024;
}

/* The recent keys' levels fall by 1/32 every fourth window (8.5 dB a
 * second). */
static void fall(keypad_receiver *r) {
  unsigned i, g;
  if ((++r->windows & 3u) != 0u) return;
  for (i = 0; i < KEYPAD_RECENT; ++i)
    for (g = 0; g < 2u; ++g) r->recent[i].level[g] -= r->recent[i].level[g] >> 5;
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

/* The background before a key: where at least 3 of the KEYPAD_BEFORE
 * windows before it held a steady tone outside both groups (a dial tone),
 * the least and largest of their power outside; else 0, 0. */
static void background(const keypad_receiver *r, uint32_t outside[2]) {
  unsigned i, n = 0;
  uint32_t lo = 0xFFFFFFFFu, hi = 0;
  for (i = 0; i < KEYPAD_BEFORE; ++i) {
    const uint32_t o = r->outside[i];
    if (o == 0u) continue;
    ++n;
    if (o < lo) lo = o;
    if (o > hi) hi = o;
  }
  outside[0] = n >= 3u ? lo : 0u;
  outside[1] = n >= 3u ? hi : 0u;
}

static void begin(keypad_tone *k, char key, const unsigned tone[2], const uint16_t m[2], const int32_t peak[2],
                  const int32_t half[2]) {
  unsigned g;
  k->key = key;
  k->counted = 0;
  k->power[0] = k->power[1] = k->input = 0;
  k->spread[0] = k->spread[1] = 0;
  k->answered = 0;
  k->first = k->decided = 0;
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
                const int32_t half[2], const uint32_t power[2], const uint32_t level[2], uint32_t input) {
  unsigned g;
  int even = k->gap == 0u;
  /* Each window's powers are within 2^27: 32 of them within 32 bits. (No
   * power with bits.) */
  if (KEYPAD_POWER && input != 0u && k->counted < 32u) {
    ++k->counted;
    k->input += input;
    for (g = 0; g < 2u; ++g) {
      k->power[g] += power[g];
      k->spread[g] += (uint64_t)(level[g] >> 4) * (level[g] >> 4);
    }
  }
  if (k->windows < 255u) ++k->windows;
  /* No turn from the key's first window to its second: the first, filled
   * as the band-pass rises, bends the phase (in noise, most often past 1.5
   * zones; and toward the table's, so that a tone 3.6% off would pass). */
  if (k->windows == 2u) even = 0;
  for (g = 0; g < 2u; ++g) {
    const uint16_t lo = m[g] < k->last[g] ? m[g] : k->last[g], hi = m[g] < k->last[g] ? k->last[g] : m[g];
    if (5u * lo < 3u * hi) even = 0;
    k->last[g] = m[g];
  }
  for (g = 0; g < 2u; ++g) {
    if (peak[g] > k->peak[g]) k->peak[g] = peak[g];
    /* The least peak from the key's second window on (its first is the
     * band-pass's rise). */
    if (k->windows == 2u || peak[g] < k->least[g]) k->least[g] = peak[g];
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

/* Whether the key's power outside both groups is the background's before
 * it (within a factor of 2 of each window's): a key keyed over a steady
 * tone outside them, which adds only its own tones' power. */
static int over_background(const keypad_tone *k) {
  uint32_t out;
  const uint32_t band = k->power[0] + k->power[1];
  if (k->outside[0] == 0u || k->counted == 0u) return 0;
  out = (k->input > band ? k->input - band : 0u) / k->counted;
  return out <= 2u * (uint64_t)k->outside[0] && 2u * (uint64_t)out >= k->outside[1];
}

/* A group's N * sum(x^2) / (sum |x|)^2 over the key's windows, Q8: each
 * window's sum of x^2 is 256 * power, its sum of |x| 16 times the
 * level's root, N = 64. */
static uint32_t flatness(const keypad_tone *k, unsigned g) {
  if (k->spread[g] == 0u) return 0xFFFFu;
  return (uint32_t)(((uint64_t)k->power[g] << 14) / k->spread[g]);
}

/* Whether the key has lasted long enough and held its frequencies; its
 * low band's flatness at most flat_low / 256. */
static int heard(const keypad_tone *k, uint32_t flat_low) {
  unsigned g;
  if (k->windows < 4u || k->turns < 2u || k->wild > 0u) return 0;
  /* The pair's share of the input's power, before limiting: a key's two
   * tones hold most of it (about 0.7 at a whole-band SNR of 3 dB), a
   * voice or music spreads its power below, between and above the groups.
   * Not with bits (no power), nor for a key over a steady tone outside
   * both groups (a dial tone), whose power the bands do not hold. */
  if (k->input > 0u &&
      (uint64_t)(k->power[0] + k->power[1]) * 8u < (uint64_t)k->input * KEYPAD_SHARE_X8 && !over_background(k))
    return 0;
  /* Each band's envelope: a tone's is flat, its power N * sum(x^2) /
   * (sum |x|)^2 = pi^2 / 8 (1.23) of a window; a voice's or music's two or
   * more components in a band beat, and noise spreads it (1.27 in a band
   * at a whole-band SNR of 3 dB); the low band's at most flat_low / 256,
   * the two bands' together at most KEYPAD_FLAT_X256 / 256. Not with
   * bits. */
  if (k->input > 0u) {
    const uint32_t low = flatness(k, 0);
    const uint32_t high = flatness(k, 1);
    /* The low tone leaks into the high band (15 dB down at 941 Hz) and
     * beats with a high tone weaker than it: more room then. */
    const uint32_t high_most = k->power[1] * 2u < k->power[0] ? KEYPAD_FLAT_WEAK_X256 : KEYPAD_FLAT_HIGH_X256;
    if (low > flat_low || high > high_most || low + high > KEYPAD_FLAT_X256) return 0;
    /* The twist again, by the bands' power: within 10 dB. */
    if ((uint64_t)k->power[0] > (uint64_t)k->power[1] * KEYPAD_POWER_TWIST ||
        (uint64_t)k->power[1] > (uint64_t)k->power[0] * KEYPAD_POWER_TWIST)
      return 0;
  }
  /* The twist: the groups' amplitudes within KEYPAD_TWIST_X10 / 10 of each
   * other (a voice's or music's bands seldom are); 0 with bits. */
  if ((int64_t)k->peak[0] * 10 > (int64_t)k->peak[1] * KEYPAD_TWIST_X10 ||
      (int64_t)k->peak[1] * 10 > (int64_t)k->peak[0] * KEYPAD_TWIST_X10)
    return 0;
  /* The tone's length, each group's windows' M summed over its
   * next-largest, the two groups' mean (the 941 Hz tone's leak into the
   * high band, 15 dB down, beats with the high tone and lowers that
   * group's M in some windows): at least KEYPAD_LENGTH_X8 / 8. */
  if ((uint32_t)k->sum[0] * 8u * k->next[1] + (uint32_t)k->sum[1] * 8u * k->next[0] <
      2u * KEYPAD_LENGTH_X8 * (uint32_t)k->next[0] * k->next[1])
    return 0;
  for (g = 0; g < 2u; ++g) {
    const int32_t zone = zone_of[g][k->tone[g]] * (int32_t)k->turns;
    /* The limited tone's mean share: a tone holds the comparator's output,
     * a voice's or music's strongest component in the band less so. */
    if (k->sum[g] < KEYPAD_MEAN * (unsigned)k->windows) return 0;
    /* The mean turn: a key's tones hold their frequency to within 2% + 0.8 Hz
     * (the data sheet's 1.5% + 2 Hz measures 0.66..0.75 of the zone), where a
     * voice's or music's harmonic, gliding, stays in the band's tables less
     * near its tone. */
    if (5 * k->turn[g] > (int32_t)KEYPAD_MEAN_ZONE_X5 * zone || 5 * k->turn[g] < -(int32_t)KEYPAD_MEAN_ZONE_X5 * zone)
      return 0;
    if (k->half_turn[g] > KEYPAD_HALF_ZONE * (int32_t)k->windows ||
        k->half_turn[g] < -KEYPAD_HALF_ZONE * (int32_t)k->windows)
      return 0;
  }
  return 1;
}

/* Whether the key, not yet answered, begins again here: this window's
 * peak in either group over KEYPAD_RISE times the key's there so far.
 * Noise between keys names a key now and then; where it names the next
 * one just before that key comes, those windows' turns would spoil the
 * key's, so the key is taken from its own rise instead (each group's: a
 * window may hold one group's rise and the next the other's). */
static int risen(const keypad_tone *k, const int32_t peak[2]) {
  return !k->answered && (peak[0] > KEYPAD_RISE * k->peak[0] || peak[1] > KEYPAD_RISE * k->peak[1]);
}

/* The key's verdict now: 0 not heard, 1 heard, 2 heard but a copy of a
 * recent key (an echo). */
static uint8_t verdict(const keypad_receiver *r, uint32_t flat_low) {
  return heard(&r->tone, flat_low) ? (echo(r) ? 2u : 1u) : 0u;
}

/* Answers the key by verdict v: its digit if heard and not an echo. */
static char say(keypad_receiver *r, uint8_t v) {
  if (v == 0u) return 0;
  r->tone.answered = 1;
  if (v == 2u) return 0;
  remember(r);
  return r->tone.key;
}

/* A key ended within KEYPAD_DECIDE windows (its last may be the
 * band-pass's fall): answered by its first verdict, else by the one at
 * KEYPAD_DECIDE windows. */
char keypad_ended(keypad_receiver *r) {
  const keypad_tone *k = &r->tone;
  if (k->key == 0 || k->answered || k->windows > KEYPAD_DECIDE) return 0;
  return say(r, k->first ? k->first : k->decided);
}

static char decide(keypad_receiver *r, const uint32_t power[2], const uint32_t level[2], uint32_t input) {
  keypad_tone *k = &r->tone;
  uint16_t m[2], second;
  int32_t turn[2] = {0, 0}, half[2] = {0, 0}, peak[2];
  keypad_found found[2];
  unsigned tone[2], g;
  char key, digit;
  int named;
  keypad_correlate(&r->group[0], 0u);
  tone[0] = strongest(&r->group[0], 0u, &m[0], NULL, &found[0]);
  /* Where the low group names no tone the window names no key: the high
   * group's words are left uncorrelated (its counts would serve only the
   * turn into the next window, which no key's turns take: it follows one
   * that named none). */
  if (m[0] < KEYPAD_ON) {
    tone[1] = 0;
    m[1] = second = 0;
  } else {
    keypad_correlate(&r->group[1], 1u);
    tone[1] = strongest(&r->group[1], 1u, &m[1], &second, &found[1]);
  }
  for (g = 0; g < 2u; ++g) {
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
  named = m[0] >= KEYPAD_ON && m[1] >= KEYPAD_ON && 8u * m[1] >= KEYPAD_APART_X8 * second;
  key = named ? keypad_keys[tone[0]][tone[1]] : 0;
  if (key != 0)
    for (g = 0; g < 2u; ++g) turns(&r->group[g], g, &found[g], &turn[g], &half[g]);
  fall(r);
  if (k->key != 0 && key == k->key && !risen(k, peak)) {
    /* Whether the key goes on at its level (not a weaker window after
     * its end: noise, or its ringing tail): within 6 dB of its least peak
     * in both groups. */
    const int going = 2 * peak[0] >= k->least[0] && 2 * peak[1] >= k->least[1];
    add(k, m, turn, peak, half, power, level, input);
    if (k->answered) return 0;
    /* Up to KEYPAD_DECIDE windows the key's verdicts are kept; a key
     * that goes on past them is answered by the one at KEYPAD_DECIDE
     * (more of a voice's glide shows by then), or later by the latest,
     * with a low band as flat as before the five were weighed (a voice
     * that failed them and steadies later). */
    if (k->windows < KEYPAD_DECIDE) {
      if (k->first == 0u) k->first = verdict(r, KEYPAD_FLAT_LOW_X256);
      return 0;
    }
    if (k->windows == KEYPAD_DECIDE) {
      k->decided = verdict(r, KEYPAD_FLAT_LOW_X256);
      return 0;
    }
    if (k->windows == KEYPAD_DECIDE + 1u) return say(r, going ? k->decided : k->first ? k->first : k->decided);
    return say(r, verdict(r, KEYPAD_FLAT_LATE_X256));
  }
  /* A window naming no key is let pass within the tone; one naming
   * another, or the same one risen (risen()), starts that one. A key that
   * ended within KEYPAD_DECIDE windows is answered now (not the same key
   * risen: those windows were the noise before it). */
  if (k->key != 0 && key == 0 && ++k->gap <= KEYPAD_GAP) return 0;
  digit = key != k->key ? keypad_ended(r) : 0;
  k->key = 0;
  if (key != 0) {
    begin(k, key, tone, m, peak, half);
    background(r, k->outside);
  }
  return digit;
}

char keypad_window(keypad_receiver *r) {
  const uint32_t power[2] = {r->group[0].power, r->group[1].power}, level[2] = {r->group[0].level, r->group[1].level};
  const uint32_t input = r->group[0].input, band = power[0] + power[1];
  const char digit = decide(r, power, level, input);
  unsigned i;
  r->group[0].power = r->group[1].power = r->group[0].input = 0;
  r->group[0].level = r->group[1].level = 0;
  /* This window joins the background: its power outside both groups where
   * that is over KEYPAD_OUTSIDE times theirs. */
  if (KEYPAD_POWER) {
    for (i = KEYPAD_BEFORE - 1u; i > 0u; --i) r->outside[i] = r->outside[i - 1u];
    r->outside[0] = (uint64_t)band * KEYPAD_OUTSIDE < input ? input - band : 0u;
  }
  return digit;
}
