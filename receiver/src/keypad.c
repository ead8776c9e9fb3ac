/* The receiver's entry points: settings, samples and bits into each
 * group's windows. */
#include "internal.h"

void keypad_defaults(keypad_config *config) {
  config->rate = KEYPAD_RATE;
  config->floor_dbfs = -45;
  config->track_db = 20;
}

static void start(keypad_receiver *r) {
  unsigned g, i;
  for (g = 0; g < 2u; ++g) {
    keypad_group *p = &r->group[g];
    keypad_split_init(p, g);
    p->hysteresis = (keypad_value)r->floor;
    p->peak = 0;
    p->power = p->input = p->level = 0;
    p->word = 0;
    p->bits = 0;
    p->words[0] = p->words[1] = 0;
    p->half = 0;

    p->state = 0;
    tonetab_bank_init(&p->bank, keypad_group_tables[g], KEYPAD_TABLES_OF(g), p->counts, KEYPAD_WINDOW);
    for (i = 0; i < KEYPAD_HIGH_TABLES; ++i) {
      p->last[i].sine = p->last[i].cosine = KEYPAD_WINDOW / 2u;
      p->middle[i].sine = p->middle[i].cosine = 0;
    }
  }
  r->tone.key = 0;
  r->tone.answered = 0;
  r->tone.first = r->tone.decided = 0;
  r->tone.tone[0] = r->tone.tone[1] = 0;
  r->tone.gap = r->tone.windows = r->tone.turns = r->tone.wild = 0;
  for (g = 0; g < 2u; ++g) {
    r->tone.sum[g] = r->tone.top[g] = r->tone.next[g] = r->tone.last[g] = 0;
    r->tone.turn[g] = r->tone.half_turn[g] = 0;
    r->tone.peak[g] = r->tone.least[g] = 0;
  }
  r->tone.counted = 0;
  r->tone.power[0] = r->tone.power[1] = r->tone.input = 0;
  r->tone.spread[0] = r->tone.spread[1] = 0;
  r->tone.outside[0] = r->tone.outside[1] = 0;
  for (i = 0; i < KEYPAD_BEFORE; ++i) r->outside[i] = 0;
  r->windows = 0;
  for (i = 0; i < KEYPAD_RECENT; ++i) {
    r->recent[i].key = 0;
    r->recent[i].level[0] = r->recent[i].level[1] = 0;
  }
}

int keypad_init(keypad_receiver *r, const keypad_config *config) {
  int ok = 1;
  keypad_defaults(&r->config);
  if (config) {
    if (config->rate >= 4000u && config->rate <= 384000u && config->floor_dbfs >= -90 && config->floor_dbfs <= 0 &&
        config->track_db >= 0 && config->track_db <= 40)
      r->config = *config;
    else
      ok = 0;
  }
  keypad_rate_init(&r->rate, r->config.rate);
  r->floor = keypad_amplitude(r->config.floor_dbfs);
  /* A copy is refused 6 dB short of track_db too: an echo that overlaps
   * another key's ringing tail measures up to a few dB above its level. */
  r->track = r->config.track_db > 6 ? keypad_below(r->config.track_db - 6) : r->config.track_db > 0 ? 32768 : 0;
  start(r);
  return ok;
}

void keypad_correlate(keypad_group *g, unsigned which) {
  unsigned t;
  tonetab_bank_word(&g->bank, g->words[0]);
  for (t = 0; t < KEYPAD_TABLES_OF(which); ++t) g->middle[t] = g->counts[t];
  tonetab_bank_word(&g->bank, g->words[1]);
}

/* Both groups' words of the window (32 bits each: half of it), the
 * decision at its end (which correlates them: the high group's only where
 * the low group's may name a key). */
static char take_words(keypad_receiver *r, uint32_t low, uint32_t high) {
  keypad_group *g = r->group;
  g[0].words[g[0].half] = low;
  g[1].words[g[0].half] = high;
  if (g[0].half == 0u) {
    g[0].half = 1;
    return 0;
  }
  g[0].half = 0;
  return keypad_window(r);
}

/* The paths taken once a word or at other rates kept out of keypad_sample,
 * whose common path then saves few registers. */
#ifdef __GNUC__
#define SELDOM __attribute__((noinline))
#else
#define SELDOM
#endif

/* Both groups' words full: into the banks; a window's decision when it is
 * full. */
static SELDOM char full_word(keypad_receiver *r) {
  keypad_group *g = r->group;
  g[0].bits = 0;
  return take_words(r, g[0].word, g[1].word);
}

/* One bit of each group. */
static char take(keypad_receiver *r, unsigned low, unsigned high) {
  keypad_group *g = r->group;
  g[0].word = (g[0].word << 1) | (low & 1u);
  g[1].word = (g[1].word << 1) | (high & 1u);
  if (++g[0].bits < 32u) return 0;
  return full_word(r);
}

/* Samples at another rate: through the rate conversion. */
static SELDOM char converted(keypad_receiver *r, int16_t sample) {
  int16_t out[2];
  unsigned n, i;
  char digit = 0;
  n = keypad_rate_sample(&r->rate, sample, out);
  for (i = 0; i < n; ++i)
    if (keypad_split(r->group, out[i])) {
      const char d = full_word(r);
      if (d) digit = d;
    }
  return digit;
}

char keypad_sample(keypad_receiver *r, int16_t sample) {
  if (r->rate.rate != KEYPAD_RATE) return converted(r, sample);
  return keypad_split(r->group, sample) ? full_word(r) : 0;
}

char keypad_bits(keypad_receiver *r, unsigned low, unsigned high) { return take(r, low, high); }

char keypad_words(keypad_receiver *r, uint32_t low, uint32_t high) {
  keypad_group *g = r->group;
  if (g[0].bits != 0u) {
    /* Not at a word's start: bit by bit. */
    unsigned i;
    char digit = 0;
    for (i = 32u; i-- > 0u;) {
      const char d = take(r, (unsigned)(low >> i), (unsigned)(high >> i));
      if (d) digit = d;
    }
    return digit;
  }
  return take_words(r, low, high);
}

char keypad_end(keypad_receiver *r) {
  const char digit = keypad_ended(r);
  unsigned g;
  for (g = 0; g < 2u; ++g) {
    tonetab_bank_restart(&r->group[g].bank);
    r->group[g].word = 0;
    r->group[g].bits = 0;
    r->group[g].half = 0;
    r->group[g].power = r->group[g].input = r->group[g].level = 0;
  }
  r->tone.key = 0;
  return digit;
}
