/* The keypad receiver: banks of overlapping windows, the decision per
 * window, and the tone's duration and level at its end. */
#include "receiver.h"

static const char keys[4][4] = {{'1', '2', '3', 'A'}, {'4', '5', '6', 'B'}, {'7', '8', '9', 'C'}, {'*', '0', '#', 'D'}};

void keypad_init(keypad_receiver *r, const keypad_group *rows, const keypad_group *columns) {
  unsigned g, w;
  size_t i;
  r->group[0] = rows;
  r->group[1] = columns;
  for (g = 0; g < 2; ++g) {
    const keypad_group *p = r->group[g];
    for (i = 0; i < KEYPAD_TABLES_MAX; ++i) {
      int t;
      r->zone[g][i] = -1;
      if (i >= p->count) continue;
      for (t = 0; t < 4; ++t) {
        const uint32_t f = p->freqs[i], n = p->tones[t];
        const uint32_t d = f > n ? f - n : n - f;
        if (d * 1000u <= n * KEYPAD_ZONE_PERMILLE) r->zone[g][i] = (int8_t)t;
      }
    }
    for (w = 0; w < KEYPAD_WINDOWS; ++w)
      tonetab_bank_init(&r->bank[g][w], p->tables, p->count < KEYPAD_TABLES_MAX ? p->count : KEYPAD_TABLES_MAX,
                        r->counts[g][w], KEYPAD_WINDOW);
  }
  r->word = 0;
  r->bits = 0;
  r->words = 0;
  r->key = 0;
  r->gap = 0;
}

/* The tone of group g a full window b names, or -1: its strongest table
 * within a tone's zone and above the floor. *power: that P; *clean: every
 * table in the zones of the group's other tones below P >> REST_SHIFT. */
static int tone_of(const keypad_receiver *r, unsigned g, const tonetab_bank *b, uint32_t *power, int *clean) {
  const uint32_t floor = TONETAB_THRESHOLD(KEYPAD_FLOOR, KEYPAD_WINDOW);
  tonetab_best best;
  size_t i;
  int tone;
  tonetab_bank_strongest(b, floor, &best);
  *power = best.power;
  *clean = 0;
  tone = r->zone[g][best.index];
  if (!best.passes || tone < 0) return -1;
  *clean = 1;
  for (i = 0; i < b->count; ++i)
    if (r->zone[g][i] >= 0 && r->zone[g][i] != tone && tonetab_bank_power(b, i) >= (best.power >> KEYPAD_REST_SHIFT))
      *clean = 0;
  return tone;
}

/* The digit of the tone that has just ended, or 0. Its length: the sum of
 * its windows' P over the largest, in windows, which for a tone of D
 * samples is (D - W/3) / HOP where D >= W (W the window), else
 * (W - D/3) / HOP: it tells 40 ms from 23 ms whatever the level. */
static char tone_ended(keypad_receiver *r) {
  const uint32_t threshold = TONETAB_THRESHOLD(KEYPAD_THRESHOLD, KEYPAD_WINDOW);
  const char key = r->key;
  uint32_t length[2];
  unsigned g;
  r->key = 0;
  r->gap = 0;
  if (key == 0 || r->clean < 2u) return 0;
  for (g = 0; g < 2; ++g) {
    if (r->peak[g] < threshold) return 0;
    length[g] = r->sum[g] / r->peak[g] * 8u + (r->sum[g] % r->peak[g]) * 8u / r->peak[g];
  }
  /* A single tone's images in the other group are far weaker than a
   * second tone within the twist a keypad sends. */
  if (r->peak[0] / KEYPAD_TWIST_RATIO > r->peak[1] || r->peak[1] / KEYPAD_TWIST_RATIO > r->peak[0]) return 0;
  /* Two tones take most of the limited signal's power; a voice's
   * harmonics share it among many, so that any two of them hold less. */
  if (r->peak[0] + r->peak[1] < TONETAB_THRESHOLD(KEYPAD_PAIR, KEYPAD_WINDOW)) return 0;
  /* The stronger group's length: the weaker's windows vary more. */
  return (r->peak[0] >= r->peak[1] ? length[0] : length[1]) >= KEYPAD_LENGTH_X8 ? key : 0;
}

/* One full window: the key it names, and the tone that key continues,
 * starts (only where every other tone's tables are well below: a clean
 * window) or ends. */
static char window_done(keypad_receiver *r, unsigned w) {
  uint32_t power[2];
  int clean[2];
  const int row = tone_of(r, 0, &r->bank[0][w], &power[0], &clean[0]);
  const int column = tone_of(r, 1, &r->bank[1][w], &power[1], &clean[1]);
  const char key = row >= 0 && column >= 0 ? keys[row][column] : 0;
  const int is_clean = key != 0 && clean[0] && clean[1];
  char digit = 0;
  unsigned g;
  if (key != r->key) {
    if (r->key != 0 && !is_clean && r->gap < KEYPAD_GAP) {
      ++r->gap; /* perhaps a window of the same tone spoiled */
      return 0;
    }
    digit = tone_ended(r);
    if (!is_clean) return digit;
    r->key = key;
    r->clean = 0;
    r->sum[0] = r->sum[1] = r->peak[0] = r->peak[1] = 0;
  }
  r->gap = 0;
  if (is_clean) ++r->clean;
  for (g = 0; g < 2; ++g) {
    if (r->sum[g] < 0x10000000u) r->sum[g] += power[g];
    if (power[g] > r->peak[g]) r->peak[g] = power[g];
  }
  return digit;
}

char keypad_bit(keypad_receiver *r, unsigned bit) {
  unsigned g, w;
  char digit = 0;
  r->word = (r->word << 1) | (bit & 1u);
  if (++r->bits < 32u) return 0;
  /* Window w takes words from the w-th on, so that one ends every word. */
  for (w = 0; w < KEYPAD_WINDOWS; ++w) {
    if (r->words < w) continue;
    for (g = 0; g < 2; ++g) tonetab_bank_word(&r->bank[g][w], r->word);
    if (r->bank[0][w].taken == KEYPAD_WINDOW) {
      const char d = window_done(r, w);
      if (d) digit = d;
      tonetab_bank_restart(&r->bank[0][w]);
      tonetab_bank_restart(&r->bank[1][w]);
    }
  }
  ++r->words;
  r->bits = 0;
  r->word = 0;
  return digit;
}

char keypad_end(keypad_receiver *r) { return tone_ended(r); }
