/* Synthetic keyed lines: keys, disturbances, resampling, the score. */
#include "synth.h"

#include <math.h>
#include <string.h>

#define PI 3.14159265358979323846

const char keysynth_keys[17] = "123A456B789C*0#D";
static const double low_tones[4] = {697, 770, 852, 941}, high_tones[4] = {1209, 1336, 1477, 1633};

int keysynth_tones(char d, double *low, double *high) {
  /* d == 0 is tested first because strchr would find the terminator at index 16, past the tone
     tables. The index is row * 4 + column: '6' is at 6, so row 1 (770 Hz) and column 2 (1477 Hz). */
  const char *at = d ? strchr(keysynth_keys, d) : NULL;
  if (!at) return 0;
  *low = low_tones[(at - keysynth_keys) / 4];
  *high = high_tones[(at - keysynth_keys) % 4];
  return 1;
}

/* xorshift64* seeded through splitmix64: the same numbers on every host. */
static uint64_t seeded(uint64_t seed) {
  uint64_t z = seed + 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  /* A xorshift state of 0 would stay 0 for good, so it is replaced by 1. */
  return z ? z : 1u;
}
static double uniform(uint64_t *x) {
  *x ^= *x >> 12;
  *x ^= *x << 25;
  *x ^= *x >> 27;
  /* The top 53 bits, as many as a double holds exactly, scaled to 0 <= result < 1. */
  return (double)((*x * 0x2545F4914F6CDD1Du) >> 11) * 0x1p-53;
}
static double between(uint64_t *x, const double r[2]) { return r[0] + (r[1] - r[0]) * uniform(x); }
/* Box-Muller, both values used. */
static double gauss(uint64_t *x, double *spare, int *has) {
  double u, v, m;
  if (*has) {
    *has = 0;
    return *spare;
  }
  /* uniform can return 0, whose logarithm is infinite; 2^-54 keeps u above it. */
  u = uniform(x) + 0x1p-54;
  v = uniform(x);
  m = sqrt(-2.0 * log(u));
  *spare = m * sin(2.0 * PI * v);
  *has = 1;
  return m * cos(2.0 * PI * v);
}
/* A ratio of amplitudes, not of powers: -20 dB gives 0.1. */
static double db(double x) { return pow(10.0, x / 20.0); }
/* The threshold is -500, halfway to KEYSYNTH_OFF, so no exact comparison of doubles is needed and
   any practical level counts as on. */
static int on(double x) { return x > KEYSYNTH_OFF / 2; }
static double mid(const double r[2]) { return (r[0] + r[1]) / 2; }

void keysynth_defaults(keysynth_config *c, unsigned rate) {
  memset(c, 0, sizeof *c);
  c->rate = rate;
  c->keys = 1;
  c->lead_ms = 100;
  c->background_ms = 60000;
  c->tone_ms[0] = c->tone_ms[1] = 50;
  c->pause_ms[0] = c->pause_ms[1] = 50;
  c->low_dbfs[0] = c->low_dbfs[1] = KEYSYNTH_DBM0_DBFS - 10;
  c->offset_tones = KEYSYNTH_BOTH;
  c->tones = KEYSYNTH_BOTH;
  /* The memset is not enough for these: 0 dB is a real level and would switch the disturbance on. */
  c->snr_db = c->noise_3k_db = c->third_db = c->dial_db = c->echo_db = c->radio_db = KEYSYNTH_OFF;
  c->echo_ms = 150;
}

/* --- Radio-like speech ---------------------------------------------------
 * The harmonics of a fundamental gliding between about 90 and 230 Hz, each
 * weighted by two formant resonances (90 Hz wide) that jump to another
 * vowel every 100..220 ms, a 1/k tilt, in syllables (a 3..5 Hz envelope)
 * and phrases, with 5% breath noise; then a 300 Hz high-pass and a 3 kHz
 * low-pass (second-order Butterworth each): speech as a narrow-band radio
 * or a telephone passes it. Its level is set from its rms over 4 s. */
static const double vowels[8][2] = {{730, 1090}, {270, 2290}, {300, 870},  {530, 1840},
                                    {660, 1720}, {440, 1020}, {390, 1990}, {570, 840}};

/* Everything is divided by a0, so filter needs no sixth coefficient: b[0..2] weigh the inputs,
   b[3..4] the earlier outputs, which filter subtracts. */
static void biquad(double b[5], int high, double f, double rate) {
  const double w = 2 * PI * f / rate, cw = cos(w), alpha = sin(w) / (2 * 0.70710678118654752);
  const double a0 = 1 + alpha;
  const double k = high ? (1 + cw) / 2 : (1 - cw) / 2;
  b[0] = k / a0;
  b[1] = (high ? -2 * k : 2 * k) / a0;
  b[2] = k / a0;
  b[3] = -2 * cw / a0;
  b[4] = (1 - alpha) / a0;
}
static double filter(const double b[5], double z[4], double x) {
  const double y = b[0] * x + b[1] * z[0] + b[2] * z[1] - b[3] * z[2] - b[4] * z[3];
  /* z[0..1] are the last two inputs and z[2..3] the last two outputs, newest first; the older one
     is moved before its place is overwritten. */
  z[1] = z[0];
  z[0] = x;
  z[3] = z[2];
  z[2] = y;
  return y;
}

static double radio_raw(keysynth_radio *r, double rate) {
  const double t = r->t;
  const double f0 = 160 + 70 * sin(2 * PI * 0.7 * t) * cos(2 * PI * 0.23 * t);
  const double syllable = sin(2 * PI * (4 + sin(2 * PI * 0.13 * t)) * t + sin(2 * PI * 0.3 * t)) + 0.2;
  const double phrase = sin(2 * PI * 0.21 * t) > -0.7 ? 1.0 : 0.0;
  double s = 0;
  int k;
  r->t += 1.0 / rate;
  /* next_vowel starts at 0, so the first sample already draws a vowel. */
  if (t >= r->next_vowel) {
    static const double gap[2] = {0.10, 0.22};
    r->vowel = (int)(uniform(&r->rng) * 8) & 7;
    r->next_vowel = t + between(&r->rng, gap);
  }
  r->ph += 2 * PI * f0 / rate;
  /* Wrapping by whole turns leaves sin(k * ph) unchanged for each integer k, and keeps ph small
     enough to stay precise. */
  if (r->ph > 2 * PI * 1000) r->ph -= 2 * PI * 1000;
  /* Harmonics stop below the half rate so that none folds back. With f0 at 160 Hz and a rate of
     8000 the last is k = 21 (3360 Hz); at 4000 the second limit, 1800 Hz, ends them at k = 11. */
  for (k = 1; k * f0 < 3400 && k * f0 < 0.45 * rate; ++k) {
    double a = 0;
    int f;
    for (f = 0; f < 2; ++f) {
      const double d = (k * f0 - vowels[r->vowel][f]) / 90;
      a += (f ? 0.5 : 1.0) / (1 + d * d);
    }
    s += a / k * sin(k * r->ph);
  }
  s = (syllable > 0 ? syllable : 0) * phrase * s + 0.05 * gauss(&r->rng, &r->spare, &r->has_spare);
  return filter(r->blp, r->lp, filter(r->bhp, r->hp, s));
}

/* Measures the raw speech on a copy, then sets the scale that brings its rms to the one asked for.
   r itself does not advance, so the real run begins with the very 4 s that were measured. */
static void radio_start(keysynth_radio *r, uint64_t seed, double rate, double rms) {
  keysynth_radio probe;
  double sum = 0;
  long i, n = (long)(4 * rate);
  memset(r, 0, sizeof *r);
  /* Speech has its own generator, so switching it on does not shift the draws for keys and noise. */
  r->rng = seeded(seed ^ 0x5241444F);
  biquad(r->bhp, 1, 300, rate);
  biquad(r->blp, 0, 3000, rate);
  probe = *r;
  for (i = 0; i < n; ++i) {
    const double x = radio_raw(&probe, rate);
    sum += x * x;
  }
  r->scale = sum > 0 ? rms / sqrt(sum / (double)n) : 0;
}

/* --- The sequence --------------------------------------------------------- */

static long samples_of(double ms, unsigned rate) {
  /* Rounded to the nearest sample: 2.5 ms at 11025 is 27.56, so 28. Negative times become 0. */
  const double n = floor(ms * rate / 1000.0 + 0.5);
  return n < 0 ? 0 : (long)n;
}

/* Draws one key and enters stage 1. The draws share one generator with the noise, so adding,
   dropping or reordering one changes what every later draw gives for the same seed. */
static void begin_key(keysynth *s) {
  const keysynth_config *c = &s->c;
  const size_t len = c->digits ? strlen(c->digits) : 0;
  const char d = len ? c->digits[s->key % len] : keysynth_keys[(int)(uniform(&s->rng) * 16) & 15];
  double f[2], level, twist;
  int i;
  /* A character that is no key gets 0 Hz. Unless offset_hz moves it, it then has no amplitude and
     stays out of the truth, but still takes up its tone and pause. */
  if (!keysynth_tones(d, &f[0], &f[1])) f[0] = f[1] = 0;
  level = between(&s->rng, c->low_dbfs);
  twist = between(&s->rng, c->twist_db);
  for (i = 0; i < 2; ++i) {
    const unsigned bit = i ? KEYSYNTH_HIGH : KEYSYNTH_LOW;
    if (c->offset_tones & bit) {
      const double size = between(&s->rng, c->offset), sign = uniform(&s->rng) < 0.5 ? -1.0 : 1.0;
      /* One sign serves both errors, so they add up: 697 Hz with size 0.01, offset_hz 2 and a
         positive sign gives 705.97 Hz. */
      f[i] = f[i] * (1 + sign * size) + sign * c->offset_hz;
    }
    s->f[i] = f[i];
    s->a[i] = (c->tones & bit) && f[i] > 0 ? db(i ? level + twist : level) : 0;
    s->ph[i] = 2 * PI * uniform(&s->rng);
  }
  /* The third tone follows the level drawn for this key, not the middle of the range. */
  s->a[2] = on(c->third_db) ? db(level + c->third_db) : 0;
  s->f[2] = c->third_hz;
  /* Runs only when the third tone is on and has no set frequency. Candidates within 4% of a keypad
     tone are drawn again: 680 Hz is 17 from 697, inside the 27.88 allowed, so it is rejected. */
  while (s->a[2] > 0 && s->f[2] <= 0) {
    const double g = 300 + 3100 * uniform(&s->rng);
    int near = 0;
    for (i = 0; i < 4; ++i)
      near |= fabs(g - low_tones[i]) < 0.04 * low_tones[i] || fabs(g - high_tones[i]) < 0.04 * high_tones[i];
    if (!near) s->f[2] = g;
  }
  s->ph[2] = 2 * PI * uniform(&s->rng);
  s->left = samples_of(between(&s->rng, c->tone_ms), s->source);
  /* With 0 samples next_stage would pass over the tone, leaving a digit in the truth that never
     sounded. */
  if (s->left < 1) s->left = 1;
  s->pause = samples_of(between(&s->rng, c->pause_ms), s->source);
  ++s->key;
  /* The + 1 keeps room for the NUL. A key with neither tone sounding is not recorded, as there is
     nothing to hear. */
  if (s->truth && s->truth_len + 1 < s->truth_size && (s->a[0] > 0 || s->a[1] > 0)) {
    s->truth[s->truth_len++] = d;
    s->truth[s->truth_len] = 0;
  }
  s->stage = 1;
}

static void next_stage(keysynth *s) {
  /* A loop, because a stage may have no samples: with a pause of 0 one call goes from a tone's end
     through stage 2 into the next key. With no keys, stage 0 holds the background and leads
     straight to 4. */
  while (s->left == 0 && s->stage != 4) {
    switch (s->stage) {
    case 0:
      if (s->c.keys > 0) {
        begin_key(s);
      } else {
        s->stage = 4;
      }
      break;
    case 1:
      s->stage = 2;
      s->left = s->pause;
      break;
    case 2:
      if (s->key < s->c.keys) {
        begin_key(s);
      } else {
        s->stage = 3;
        s->left = s->lead;
      }
      break;
    default:
      s->stage = 4;
      break;
    }
  }
}

/* The next source sample (full scale 1), or 0 once the sequence is over. */
static double source_sample(keysynth *s) {
  const double rate = s->source;
  double key = 0, x;
  int i;
  /* This comes before anything is rendered, so left is at least 1 below unless the sequence is
     over. */
  next_stage(s);
  if (s->stage == 4) return 0;
  if (s->stage == 1) {
    for (i = 0; i < 3; ++i) {
      if (s->a[i] > 0) key += s->a[i] * sin(s->ph[i]);
      s->ph[i] += 2 * PI * s->f[i] / rate;
      if (s->ph[i] > 2 * PI) s->ph[i] -= 2 * PI;
    }
  }
  --s->left;
  x = key;
  if (s->echo_a > 0) {
    /* The ring stores the dry key signal, not x, so the echo is a single copy that does not feed
       back. It is also written during pauses, which lets the echo run on into them. Adding
       KEYSYNTH_ECHO_MAX before subtracting the delay keeps the unsigned index from wrapping. */
    const unsigned long at = s->echo_at % KEYSYNTH_ECHO_MAX;
    x += s->echo_a * s->echo[(at + KEYSYNTH_ECHO_MAX - (unsigned long)s->echo_delay) % KEYSYNTH_ECHO_MAX];
    s->echo[at] = (float)key;
    ++s->echo_at;
  }
  if (s->noise_sigma > 0) x += s->noise_sigma * gauss(&s->rng, &s->spare, &s->has_spare);
  if (s->dial_a > 0) {
    x += s->dial_a * (sin(s->dial_ph[0]) + sin(s->dial_ph[1]));
    s->dial_ph[0] += 2 * PI * 350 / rate;
    s->dial_ph[1] += 2 * PI * 440 / rate;
    for (i = 0; i < 2; ++i)
      if (s->dial_ph[i] > 2 * PI) s->dial_ph[i] -= 2 * PI;
  }
  if (s->radio.scale > 0) x += s->radio.scale * radio_raw(&s->radio, rate);
  return x;
}

static double sinc(double x) { return x == 0 ? 1.0 : sin(PI * x) / (PI * x); }

int keysynth_start(keysynth *s, const keysynth_config *c, uint64_t seed, char *truth, size_t truth_size) {
  double low, high, pair, sigma2 = 0;
  memset(s, 0, sizeof *s);
  s->c = *c;
  s->source = c->source_rate ? c->source_rate : c->rate;
  /* Checked before any length is worked out; a refusal here leaves truth unwritten. */
  if (c->rate < 4000u || c->rate > 384000u || s->source < 4000u || s->source > 384000u) return -1;
  s->rng = seeded(seed);
  s->truth = truth;
  s->truth_size = truth_size;
  if (truth && truth_size) truth[0] = 0;
  s->lead = samples_of(c->lead_ms, s->source);
  s->left = c->keys > 0 ? s->lead : samples_of(c->background_ms, s->source);
  low = db(mid(c->low_dbfs));
  high = db(mid(c->low_dbfs) + mid(c->twist_db));
  /* A sine of amplitude a has power a * a / 2; this sums both tones at their middle levels. */
  pair = (low * low + high * high) / 2;
  if (on(c->snr_db)) sigma2 += pair / pow(10, c->snr_db / 10);
  /* The wanted power covers 3 kHz, but the samples' noise spreads over half the source rate, so it
     is scaled up: at 8000 by 4000 / 3000. For -12 dB that makes 0.0631 * 1.333 = 0.084 of the
     lower tone's power. */
  if (on(c->noise_3k_db)) sigma2 += low * low / 2 * pow(10, c->noise_3k_db / 10) * (s->source / 2.0) / 3000.0;
  s->noise_sigma = sqrt(sigma2);
  s->dial_a = on(c->dial_db) ? low * db(c->dial_db) : 0;
  s->dial_ph[1] = 1.0;
  if (on(c->echo_db)) {
    s->echo_a = db(c->echo_db);
    s->echo_delay = samples_of(c->echo_ms, s->source);
    /* A delay of 0 would read the slot before this sample is written, and one of KEYSYNTH_ECHO_MAX
       would land on that same slot. */
    if (s->echo_delay < 1 || (unsigned long)s->echo_delay >= KEYSYNTH_ECHO_MAX) return -1;
  }
  if (on(c->radio_db)) radio_start(&s->radio, seed, s->source, low / sqrt(2.0) * db(c->radio_db));
  s->resample = s->source != c->rate;
  if (s->resample) {
    /* A windowed sinc (Blackman) cut at 0.45 of the lower rate, in source
     * samples, each phase scaled to a gain of 1. */
    const double lower = s->source < c->rate ? s->source : c->rate;
    /* The cut as a fraction of half the source rate: 48000 to 8000 gives 0.15, that is 3600 Hz. */
    const double fc = 2 * 0.45 * lower / s->source;
    unsigned p, m;
    /* One phase more than KEYSYNTH_PHASES, because keysynth_next blends rows p and p + 1 and p can
       be the last but one. */
    for (p = 0; p <= KEYSYNTH_PHASES; ++p) {
      const double frac = (double)p / KEYSYNTH_PHASES;
      double sum = 0;
      for (m = 0; m < 2u * KEYSYNTH_TAPS; ++m) {
        const double t = (double)m - (double)(KEYSYNTH_TAPS - 1) - frac; /* tap's distance */
        const double w = fabs(t) >= KEYSYNTH_TAPS ? 0
                         : 0.42 + 0.5 * cos(PI * t / KEYSYNTH_TAPS) + 0.08 * cos(2 * PI * t / KEYSYNTH_TAPS);
        const double h = fc * sinc(fc * t) * w;
        s->kernel[p][m] = (float)h;
        sum += h;
      }
      /* Without this the gain would vary slightly from phase to phase and modulate the output. */
      for (m = 0; m < 2u * KEYSYNTH_TAPS; ++m) s->kernel[p][m] = (float)(s->kernel[p][m] / sum);
    }
  }
  return 0;
}

/* The kernel spans 32 source samples, i0 - 15 to i0 + 16; a ring of 64 still holds them all when
   the newest is written. */
#define HIST (4u * KEYSYNTH_TAPS)

size_t keysynth_next(keysynth *s, int16_t *out, size_t n) {
  const double scale = 32767.0 * db(s->c.gain_db);
  size_t done = 0;
  while (done < n) {
    double x;
    long v;
    if (!s->resample) {
      x = source_sample(s);
      /* Reaching stage 4 means x is not part of the sequence, so it is not written out. */
      if (s->stage == 4) break;
    } else {
      /* Output sample j sits at source position j * source / rate. */
      const unsigned long long num = (unsigned long long)s->out_n * s->source;
      /* The position comes from integers each time, so no rounding error builds up. From 8000 to
         11025, sample 3 is 24000 / 11025: i0 = 2, remainder 1950, phase 45.28, so p = 45 and w =
         0.28. */
      const unsigned long i0 = (unsigned long)(num / s->c.rate);
      const double frac = (double)(num % s->c.rate) / s->c.rate * KEYSYNTH_PHASES;
      const unsigned p = (unsigned)frac;
      const double w = frac - p;
      unsigned m;
      /* The source runs ahead of the output by the taps on the right. Past its end zeros are fed
         in, so the last outputs still have a full kernel; src_end remembers where the real samples
         stopped. */
      while (s->src_n <= i0 + KEYSYNTH_TAPS) {
        const double y = source_sample(s);
        if (s->stage == 4 && !s->ended) {
          s->ended = 1;
          s->src_end = s->src_n;
        }
        s->hist[s->src_n % HIST] = (float)(s->ended ? 0.0 : y);
        ++s->src_n;
      }
      if (s->ended && i0 >= s->src_end) break;
      x = 0;
      for (m = 0; m < 2u * KEYSYNTH_TAPS; ++m) {
        const unsigned long at = i0 + m + 1u; /* i0 - (TAPS - 1) + m, kept unsigned */
        /* Taps before the first source sample count as silence. */
        if (at < KEYSYNTH_TAPS) continue;
        x += ((1 - w) * s->kernel[p][m] + w * s->kernel[p + 1][m]) * s->hist[(at - KEYSYNTH_TAPS) % HIST];
      }
    }
    x *= scale;
    v = (long)floor(x + 0.5);
    /* Limited before the cast, since a value beyond 16 bits would not survive it. */
    if (v > 32767 || v < -32768) {
      ++s->clipped;
      v = v > 0 ? 32767 : -32768;
    }
    out[done++] = (int16_t)v;
    ++s->out_n;
  }
  return done;
}

unsigned long keysynth_estimate(const keysynth_config *c) {
  /* Ten default keys at 8000: 200 ms of lead and tail plus 10 * 100 ms is 1200 ms, so 9601. */
  const double ms = c->keys ? 2 * c->lead_ms + (double)c->keys * (mid(c->tone_ms) + mid(c->pause_ms)) : c->background_ms;
  return (unsigned long)(ms * c->rate / 1000.0) + 1u;
}

/* --- Scoring --------------------------------------------------------------- */

static uint16_t lcs[KEYSYNTH_ALIGN_MAX + 1][KEYSYNTH_HEARD_MAX + 1];

/* Fills the table so that lcs[i][j] is the longest common subsequence of the first i keyed and j
   heard digits. Keyed 123 and heard 133 share 13: two right, one missed, one wrong, so a misheard
   digit counts twice. The caller must keep n and m within the table. */
static void align_piece(keysynth_score *score, const char *a, size_t n, const char *b, size_t m) {
  size_t i, j;
  for (i = 0; i <= n; ++i)
    for (j = 0; j <= m; ++j)
      lcs[i][j] = (uint16_t)(i == 0 || j == 0         ? 0
                             : a[i - 1] == b[j - 1]   ? lcs[i - 1][j - 1] + 1
                             : lcs[i - 1][j] > lcs[i][j - 1] ? lcs[i - 1][j]
                                                              : lcs[i][j - 1]);
  score->keyed += n;
  score->right += lcs[n][m];
  score->missed += n - lcs[n][m];
  score->wrong += m - lcs[n][m];
}

void keysynth_align(keysynth_score *score, const char *keyed, const char *heard) {
  size_t n = strlen(keyed), m = strlen(heard);
  if (n == 0) {
    score->wrong += m; /* nothing keyed: every digit heard is wrong */
    return;
  }
  while (n > 0 || m > 0) {
    const size_t a = n < KEYSYNTH_ALIGN_MAX ? n : KEYSYNTH_ALIGN_MAX;
    /* The heard piece in proportion to the keyed one. */
    size_t b = n ? (size_t)((double)m * a / n + 0.5) : m;
    if (b > KEYSYNTH_HEARD_MAX) b = KEYSYNTH_HEARD_MAX;
    /* The last keyed piece takes all the heard digits left, if they fit. With 1200 keyed and 1000
       heard, the first piece is 600 against 500 and the second takes the other 500. Heard digits
       beyond the table come round again with n == 0 and count as wrong. */
    if (a == n && m <= KEYSYNTH_HEARD_MAX) b = m;
    align_piece(score, keyed, a, heard, b);
    keyed += a;
    heard += b;
    n -= a;
    m -= b;
  }
}

int keysynth_run(const keysynth_config *c, uint64_t seed, unsigned long piece, const keysynth_receiver *rx,
                 keysynth_score *score, double *seconds) {
  static keysynth s;
  static char truth[KEYSYNTH_ALIGN_MAX + 1], heard[KEYSYNTH_HEARD_MAX + 1];
  int16_t block[4096];
  unsigned long done = 0;
  keysynth_config one = *c;
  /* The cap matches the truth buffer, so no keyed digit is cut off the string that is scored. */
  if (piece == 0 || piece > KEYSYNTH_ALIGN_MAX) piece = KEYSYNTH_ALIGN_MAX;
  do {
    size_t got, m = 0, i;
    unsigned long extra = 0;
    char d;
    /* 1000 keys in pieces of 600 run as 600 and 400. With keys == 0 the do loop still renders the
       background once. Each piece starts again at the first of c->digits. */
    one.keys = c->keys - done < piece ? c->keys - done : piece;
    if (keysynth_start(&s, &one, seed++, truth, sizeof truth) != 0) return -1;
    rx->reset(rx->context, c->rate);
    while ((got = keysynth_next(&s, block, sizeof block / sizeof block[0])) > 0) {
      for (i = 0; i < got; ++i) {
        d = rx->sample(rx->context, block[i]);
        if (d && m < KEYSYNTH_HEARD_MAX) heard[m++] = d;
        else if (d) ++extra;
      }
      if (seconds) *seconds += (double)got / c->rate;
    }
    /* A digit may still be pending after the last sample, so end is asked before scoring. */
    d = rx->end(rx->context);
    if (d && m < KEYSYNTH_HEARD_MAX) heard[m++] = d;
    else if (d) ++extra;
    heard[m] = 0;
    keysynth_align(score, truth, heard);
    /* Digits that did not fit in heard are missing from the alignment, so they are added here. */
    score->wrong += extra;
    done += one.keys;
  } while (done < c->keys);
  return 0;
}
