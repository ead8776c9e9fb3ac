/* The Goertzel receiver: a block kept, then its eight filters and the rules. */
#include "goertzel_rx.h"

static const char keys[4][4] = {{'1', '2', '3', 'A'}, {'4', '5', '6', 'B'}, {'7', '8', '9', 'C'}, {'*', '0', '#', 'D'}};
/* round(2048 cos(2 pi f / 8000)): 2 cos(w) in Q10, for the eight tones and
 * for their second harmonics. */
static const int32_t coef[8] = {1749, 1685, 1606, 1514, 1192, 1020, 818, 582};
static const int32_t coef2[8] = {938, 724, 472, 190, -660, -1031, -1395, -1717};

void goertzel_rx_init(goertzel_rx *g) {
  g->energy = 0;
  g->n = 0;
  g->floor = GOERTZEL_RX_FLOOR;
  g->prev_full = g->prev_weak = g->held = 0;
  g->prev_pair = g->held_energy = 0;
  g->prev_held = 0;
}

/* The energy at the frequency of coefficient c (2 cos(w), Q10) over the
 * block: the Goertzel recurrence, its state in registers. */
static uint64_t energy_at(const int16_t *x, int32_t c) {
  int32_t s1 = 0, s2 = 0, p;
  int64_t e;
  unsigned k;
  /* Unrolled by two: each step writes the older state. */
  for (k = 0; k + 1u < GOERTZEL_RX_BLOCK; k += 2u) {
    s2 = x[k] + ((c * s1) >> 10) - s2;
    s1 = x[k + 1u] + ((c * s2) >> 10) - s1;
  }
  if (k < GOERTZEL_RX_BLOCK) {
    const int32_t s0 = x[k] + ((c * s1) >> 10) - s2;
    s2 = s1;
    s1 = s0;
  }
  p = (int32_t)(((int64_t)c * s1) >> 10);
  e = (int64_t)s1 * s1 + (int64_t)s2 * s2 - (int64_t)p * s2;
  return e > 0 ? (uint64_t)e : 0u;
}

/* The strongest of four energies, and whether every other is 6 dB below. */
static unsigned strongest(const uint64_t *e, int *alone) {
  unsigned i, best = 0;
  for (i = 1; i < 4; ++i)
    if (e[i] > e[best]) best = i;
  *alone = 1;
  for (i = 0; i < 4; ++i)
    if (i != best && e[i] * 4u > e[best]) *alone = 0; /* 6 dB: a quarter */
  return best;
}

/* The finished block: the key it names (every rule met) into *full, the
 * key of its strongest row and column tone when both are at least a
 * quarter of the floor into *weak (else 0), and their energies' sum into
 * *pair. */
static void block_key(goertzel_rx *g, char *full, char *weak, uint64_t *pair) {
  uint64_t e[8];
  unsigned i, r, c;
  int alone_r, alone_c;
  for (i = 0; i < 8; ++i) e[i] = energy_at(g->block, coef[i]);
  r = strongest(e, &alone_r);
  c = strongest(e + 4, &alone_c);
  *full = 0;
  *pair = e[r] + e[4 + c];
  *weak = e[r] * 4u >= g->floor && e[4 + c] * 4u >= g->floor ? keys[r][c] : 0;
  if (e[r] < g->floor || e[4 + c] < g->floor || !alone_r || !alone_c) return;
  /* Twist: 9 dB either way (10^0.9 = 7.94), the data sheet's 8 dB with a
   * margin. */
  if (e[r] * 794u < e[4 + c] * 100u || e[4 + c] * 794u < e[r] * 100u) return;
  /* The pair's share of the block: a tone's energy over the block's samples
   * is 2 |X|^2 / N. */
  if ((e[r] + e[4 + c]) * 2u * 100u < (uint64_t)GOERTZEL_RX_SHARE_PERCENT * GOERTZEL_RX_BLOCK * g->energy) return;
  /* Second harmonics 12 dB down: a sixteenth. */
  if (energy_at(g->block, coef2[r]) * 16u > e[r] || energy_at(g->block, coef2[4 + c]) * 16u > e[4 + c]) return;
  *full = keys[r][c];
}

char goertzel_rx_sample(goertzel_rx *g, int16_t x) {
  const int32_t q = ((int32_t)x + 8) >> 4;
  char full, weak, digit = 0;
  uint64_t pair;
  g->block[g->n] = (int16_t)q;
  g->energy += (uint32_t)(q * q);
  if (++g->n < GOERTZEL_RX_BLOCK) return 0;
  block_key(g, &full, &weak, &pair);
  /* Two blocks: one meeting every rule, beside one (before or after) whose
   * strongest tones are the same key's. A digit lasts while each block's
   * strongest tones stay its with at least a quarter of its strongest
   * block's energy (a block less than half full of it ends it: a 40 ms
   * pause leaves one). A block that was part of a digit is not confirmed
   * again. */
  if (g->held && (weak != g->held || pair * 4u < g->held_energy)) g->held = 0;
  if (g->held && pair > g->held_energy) g->held_energy = pair;
  if (!g->held) {
    if (full && g->prev_weak == full && !g->prev_held) {
      digit = full;
      g->held_energy = pair > g->prev_pair ? pair : g->prev_pair;
    } else if (g->prev_full && weak == g->prev_full && !g->prev_held) {
      digit = g->prev_full;
      g->held_energy = g->prev_pair;
    }
    if (digit) g->held = digit;
  }
  g->prev_pair = pair;
  g->prev_held = g->held != 0;
  g->prev_full = full;
  g->prev_weak = weak;
  g->n = 0;
  g->energy = 0;
  return digit;
}

char goertzel_rx_end(goertzel_rx *g) {
  (void)g;
  return 0;
}
