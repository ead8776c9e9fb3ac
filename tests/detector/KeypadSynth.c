/* The keypad receiver on synthesised keyed sequences, over SEEDS seeds:
 *   keypad_synth            runs every case on each seed, prints right /
 *                           wrong / missed per case over all of them,
 *                           status 1 if any case's rates are not as
 *                           expected (by their 99.9% Wilson intervals)
 *   keypad_synth --wav FILE RATE BITS KEYS
 *                           writes KEYS (60 ms tones, 60 ms pauses, 20 dB
 *                           SNR) as a mono WAV file for the keypad program
 * Accepted: every key, 40-100 ms tones and pauses, no noise and white noise
 * at 20 and 15 dB SNR (total tone power over the noise's), twist within
 * +-4 dB, each tone within +-1.5% of its nominal frequency, also over a
 * dial tone (350 + 440 Hz, each 10 dB below a key's tone): at least 97%
 * right, under 2% wrong. Rejected (under 2% of keys give a digit): a tone
 * beyond +-3.5%, tones under 23 ms, a single tone; the dial tone alone gives
 * no digit, and a voice-like signal at most one a minute. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tonetab/keypad.h"

#define RATE 8000
/* Room for 4 s at 384 kHz (the --wav file's 32 keys at most), 192 s at
 * 8 kHz. */
#define MAX_SAMPLES (384000L * 4)
#define PI 3.14159265358979323846

static const double rows[4] = {697, 770, 852, 941}, columns[4] = {1209, 1336, 1477, 1633};
static const char keys[] = "123A456B789C*0#D";

/* xorshift64*, seeded: the same sequences on every host. */
#define SEEDS 20
static uint64_t state;
static void seed(unsigned n) { state = 0x9E3779B97F4A7C15u ^ ((uint64_t)(n + 1u) * 0x100000001B3u); }
static double uniform(void) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return (double)((state * 0x2545F4914F6CDD1Du) >> 11) * 0x1p-53;
}
static double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
static double gauss(void) {
  const double u = uniform() + 0x1p-54, v = uniform();
  return sqrt(-2.0 * log(u)) * cos(2.0 * PI * v);
}

/* One tone burst of the given key: row and column offsets (fractions),
 * twist (column over row, dB), duration; single: 0 both, 1 row only, 2
 * column only, 3 neither (silence, or the dial tone alone). */
struct tone {
  char key;
  double row_off, column_off, twist_db, ms, pause_ms;
  int single;
};

static double signal[MAX_SAMPLES];
/* The amplitude of each of a dial tone's two tones (350 and 440 Hz) under
 * the keyed bursts, 0 for none. */
static double dial;

/* The samples of the bursts at rate, noise at snr_db (none when >= 99). */
/* The samples the bursts take at rate, with the silence around them. */
static long length_of(const struct tone *t, int n, int rate) {
  long at = (long)(0.05 * rate);
  int k;
  for (k = 0; k < n; ++k) at += (long)(t[k].ms * rate / 1000) + (long)(t[k].pause_ms * rate / 1000);
  return at + (long)(0.05 * rate);
}

static long synthesise(const struct tone *t, int n, double snr_db, int rate) {
  long at = (long)(0.05 * rate), i;
  int k;
  const double amplitude = 0.3;
  const long length = length_of(t, n, rate);
  memset(signal, 0, (size_t)(length < MAX_SAMPLES ? length : MAX_SAMPLES) * sizeof signal[0]);
  for (k = 0; k < n; ++k) {
    const int index = (int)(strchr(keys, t[k].key) - keys);
    const double fr = rows[index / 4] * (1 + t[k].row_off), fc = columns[index % 4] * (1 + t[k].column_off);
    const double ar = t[k].single >= 2 ? 0 : amplitude, ac = t[k].single & 1 ? 0 : amplitude * pow(10, t[k].twist_db / 20);
    const long len = (long)(t[k].ms * rate / 1000);
    const double pr = between(0, 2 * PI), pc = between(0, 2 * PI);
    for (i = 0; i < len && at + i < MAX_SAMPLES; ++i)
      signal[at + i] = ar * sin(2 * PI * fr * i / rate + pr) + ac * sin(2 * PI * fc * i / rate + pc);
    at += len + (long)(t[k].pause_ms * rate / 1000);
  }
  at += (long)(0.05 * rate);
  if (at > MAX_SAMPLES) at = MAX_SAMPLES;
  for (i = 0; dial > 0 && i < at; ++i)
    signal[i] += dial * (sin(2 * PI * 350.0 * i / rate) + sin(2 * PI * 440.0 * i / rate + 1.0));
  if (snr_db < 99) {
    /* The tones' power: that of the first burst's pair. */
    const double ac = amplitude * pow(10, t[0].twist_db / 20);
    const double sigma = sqrt((amplitude * amplitude + ac * ac) / 2 / pow(10, snr_db / 10));
    for (i = 0; i < at; ++i) signal[i] += sigma * gauss();
  }
  return at;
}

/* A voice-like signal of n samples at 8 kHz from start seconds on: the
 * harmonics of a
 * fundamental gliding between 100 and 250 Hz, shaped by two formants that
 * move from vowel to vowel every 150 ms and by a 1/k tilt, in syllables
 * (a 4 Hz envelope with short silences), plus white noise 20 dB below. */
static long speech(long n, double start) {
  static const double formants[6][2] = {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840}, {660, 1720}, {440, 1020}};
  double phase = 0, level = 0;
  long i;
  int k;
  memset(signal, 0, (size_t)n * sizeof signal[0]);
  for (i = 0; i < n; ++i) {
    const double t = start + (double)i / RATE;
    const double f0 = 175 + 75 * sin(2 * PI * 0.7 * t) * cos(2 * PI * 0.23 * t);
    const int vowel = (int)(t / 0.15) % 6;
    const double envelope = fmax(0, sin(2 * PI * 4 * t + sin(2 * PI * 0.3 * t)) + 0.2);
    double s = 0;
    phase += 2 * PI * f0 / RATE;
    for (k = 1; k * f0 < 3800; ++k) {
      double a = 0;
      int f;
      for (f = 0; f < 2; ++f) {
        const double d = (k * f0 - formants[vowel][f]) / 90;
        a += (f ? 0.5 : 1.0) / (1 + d * d);
      }
      s += a / k * sin(k * phase);
    }
    signal[i] = 0.3 * envelope * s;
    level += signal[i] * signal[i];
  }
  level = sqrt(level / n / 100);
  for (i = 0; i < n; ++i) signal[i] += level * gauss();
  return n;
}

static keypad_receiver receiver;

/* The digits heard in the first n samples (8 kHz), into out. */
static void decode(long n, char *out, size_t size) {
  long i;
  size_t m = 0;
  char d;
  keypad_init(&receiver, NULL);
  for (i = 0; i < n; ++i) {
    /* As a 16-bit converter would give it. */
    const long s = lrint(signal[i] * 32767);
    d = keypad_sample(&receiver, (int16_t)(s > 32767 ? 32767 : s < -32768 ? -32768 : s));
    if (d && m + 1 < size) out[m++] = d;
  }
  d = keypad_end(&receiver);
  if (d && m + 1 < size) out[m++] = d;
  out[m] = 0;
}

/* Right: the longest common subsequence of keyed and heard; the rest of
 * keyed missed, the rest of heard wrong. */
static int common(const char *a, const char *b) {
  static int table[64][64];
  const int n = (int)strlen(a), m = (int)strlen(b);
  int i, j;
  for (i = 0; i <= n; ++i)
    for (j = 0; j <= m; ++j)
      table[i][j] = i == 0 || j == 0 ? 0
                    : a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                    : table[i - 1][j] > table[i][j - 1] ? table[i - 1][j] : table[i][j - 1];
  return table[n][m];
}

struct tally {
  int right, wrong, missed;
};

static void run(struct tone *t, int n, double snr, struct tally *sum) {
  char keyed[40], heard[64];
  int k, right;
  for (k = 0; k < n; ++k) keyed[k] = t[k].single || t[k].key == 0 ? 0 : t[k].key;
  keyed[n] = 0;
  /* Rejected tones key nothing. */
  {
    int m = 0;
    for (k = 0; k < n; ++k)
      if (keyed[k]) keyed[m++] = keyed[k];
    keyed[m] = 0;
  }
  decode(synthesise(t, n, snr, RATE), heard, sizeof heard);
  right = common(keyed, heard);
  if (getenv("KEYPAD_SYNTH_VERBOSE") && (right != (int)strlen(keyed) || strlen(heard) != strlen(keyed))) {
    printf("keyed %s heard %s\n", keyed, heard);
    for (k = 0; k < n; ++k)
      printf("  %c %+.4f %+.4f %+.1f dB %.1f ms, pause %.1f ms%s\n", t[k].key ? t[k].key : '-', t[k].row_off,
             t[k].column_off, t[k].twist_db, t[k].ms, t[k].pause_ms, t[k].single ? " single" : "");
  }
  sum->right += right;
  sum->missed += (int)strlen(keyed) - right;
  sum->wrong += (int)strlen(heard) - right;
}

/* Every key once in a shuffled order, each tone drawn from the ranges. */
static int shuffled(struct tone *t, double off, double twist, double ms_lo, double ms_hi) {
  int k;
  for (k = 0; k < 16; ++k) {
    const int j = (int)(uniform() * (k + 1));
    t[k] = t[j];
    t[j].key = keys[k];
    t[j].single = 0;
  }
  for (k = 0; k < 16; ++k) {
    t[k].row_off = between(-off, off);
    t[k].column_off = between(-off, off);
    t[k].twist_db = between(-twist, twist);
    t[k].ms = between(ms_lo, ms_hi);
    t[k].pause_ms = between(40, 100);
    t[k].single = 0;
  }
  return 16;
}

/* Each case's tallies over the seeds: keys offered a seed (0: a stretch
 * of time, whose digits are counted against most_wrong a seed), and
 * whether they are to be heard. */
struct expected {
  char what[80];
  struct tally s;
  int offered, accept, most_wrong;
};
static struct expected cases[16];
static int at;

static void expect(const char *what, struct tally s, int offered, int accept, int most_wrong) {
  struct expected *e = &cases[at++];
  snprintf(e->what, sizeof e->what, "%s", what);
  e->s.right += s.right;
  e->s.wrong += s.wrong;
  e->s.missed += s.missed;
  e->offered = offered;
  e->accept = accept;
  e->most_wrong = most_wrong;
}

/* The 99.9% Wilson interval's end of k in n: lower (sign -1) or upper. */
static double wilson(int k, int n, double sign) {
  const double z = 3.29, p = (double)k / n, d = 1 + z * z / n, c = p + z * z / (2.0 * n);
  return (c + sign * z * sqrt(p * (1 - p) / n + z * z / (4.0 * n * n))) / d;
}

/* As expected over the seeds: accepted, at least 97% right and under 2%
 * wrong; refused, digits from under 2% of the keys, or, over a stretch of
 * time, at most most_wrong a seed. */
static int report(const struct expected *e) {
  const int n = e->offered * SEEDS;
  int ok;
  if (e->accept)
    ok = wilson(e->s.right, n, -1) >= 0.97 && wilson(e->s.wrong, n, +1) <= 0.02;
  else
    ok = n > 0 ? wilson(e->s.wrong, n, +1) <= 0.02 : e->s.wrong <= e->most_wrong * SEEDS;
  printf("%-52s offered %4d  right %4d  wrong %3d  missed %4d  %s\n", e->what, n, e->s.right, e->s.wrong,
         e->s.missed, ok ? "as expected" : "NOT AS EXPECTED");
  return ok;
}

static int write_wav(const char *path, int rate, int bits, const char *sequence) {
  struct tone t[32];
  const int n = (int)strlen(sequence);
  long count, i;
  unsigned char h[44];
  const unsigned bytes = (unsigned)bits / 8u;
  unsigned long data;
  FILE *f;
  int k;
  if (n > 32) return 2;
  for (k = 0; k < n; ++k) {
    t[k].key = sequence[k];
    t[k].row_off = t[k].column_off = 0.005;
    t[k].twist_db = 2;
    t[k].ms = 60;
    t[k].pause_ms = 60;
    t[k].single = 0;
  }
  if (length_of(t, n, rate) > MAX_SAMPLES) {
    fprintf(stderr, "keypad_synth: %d keys at %d Hz take more than %ld samples\n", n, rate, (long)MAX_SAMPLES);
    return 2;
  }
  count = synthesise(t, n, 20, rate);
  data = (unsigned long)count * bytes;
  memcpy(h, "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24);
  for (k = 0; k < 4; ++k) {
    h[4 + k] = (unsigned char)((36 + data) >> (8 * k));
    h[24 + k] = (unsigned char)((unsigned long)rate >> (8 * k));
    h[28 + k] = (unsigned char)(((unsigned long)rate * bytes) >> (8 * k));
    h[40 + k] = (unsigned char)(data >> (8 * k));
  }
  h[32] = (unsigned char)bytes;
  h[33] = 0;
  h[34] = (unsigned char)bits;
  h[35] = 0;
  memcpy(h + 36, "data", 4);
  f = fopen(path, "wb");
  if (!f) return 2;
  fwrite(h, 1, 44, f);
  for (i = 0; i < count; ++i) {
    const long s = lrint(signal[i] * 32767);
    if (bytes == 1u) {
      fputc((int)((s >> 8) + 128), f);
    } else {
      fputc((int)(s & 0xFF), f);
      fputc((int)((s >> 8) & 0xFF), f);
    }
  }
  return fclose(f) == 0 ? 0 : 2;
}

int main(int argc, char **argv) {
  static const double snrs[3] = {99, 20, 15};
  static const char *names[3] = {"no noise", "20 dB SNR", "15 dB SNR"};
  struct tone t[40];
  int ok = 1, c, r, k, i;
  unsigned n;
  seed(0);
  if (argc == 6 && strcmp(argv[1], "--wav") == 0) return write_wav(argv[2], atoi(argv[3]), atoi(argv[4]), argv[5]);
  for (n = 0; n < SEEDS; ++n) {
    seed(n);
    at = 0;
    memset(t, 0, sizeof t);
    for (c = 0; c < 3; ++c) {
      struct tally s = {0, 0, 0};
      char what[80];
      for (r = 0; r < 4; ++r) {
        shuffled(t, 0.015, 4, 40, 100);
        run(t, 16, snrs[c], &s);
      }
      /* The corners: 40 ms, 1.5% off either way, 4 dB either way. */
      for (r = 0; r < 2; ++r) {
        shuffled(t, 0, 0, 40, 40);
        for (k = 0; k < 16; ++k) {
          t[k].row_off = (k & 1 ? 0.015 : -0.015) * (r ? -1 : 1);
          t[k].column_off = (k & 2 ? 0.015 : -0.015) * (r ? -1 : 1);
          t[k].twist_db = k & 4 ? 4 : -4;
        }
        run(t, 16, snrs[c], &s);
      }
      sprintf(what, "every key, 40-100 ms, +-1.5%%, +-4 dB, %s:", names[c]);
      expect(what, s, 6 * 16, 1, 0);
    }
    for (c = 0; c < 3; ++c) {
      struct tally s = {0, 0, 0};
      char what[80];
      /* Beyond 3.5%: the row, the column, or both. */
      for (r = 0; r < 3; ++r) {
        shuffled(t, 0, 4, 60, 100);
        for (k = 0; k < 16; ++k) {
          const double off = between(0.036, 0.06) * (uniform() < 0.5 ? -1 : 1);
          t[k].row_off = r != 1 ? off : 0;
          t[k].column_off = r != 0 ? off : 0;
        }
        {
          struct tally one = {0, 0, 0};
          run(t, 16, snrs[c], &one);
          s.wrong += one.right + one.wrong; /* every digit heard is wrong here */
        }
      }
      sprintf(what, "tones beyond +-3.5%%, %s:", names[c]);
      expect(what, s, 3 * 16, 0, 0);
    }
    for (c = 0; c < 3; ++c) {
      struct tally s = {0, 0, 0};
      struct tally one = {0, 0, 0};
      char what[80];
      for (r = 0; r < 2; ++r) {
        shuffled(t, 0.015, 4, 10, 22.5);
        run(t, 16, snrs[c], &one);
      }
      for (r = 0; r < 2; ++r) {
        shuffled(t, 0.015, 4, 40, 100);
        for (k = 0; k < 16; ++k) t[k].single = 1 + (k + r) % 2;
        run(t, 16, snrs[c], &one);
      }
      s.wrong = one.right + one.wrong;
      sprintf(what, "tones under 23 ms and single tones, %s:", names[c]);
      expect(what, s, 4 * 16, 0, 0);
    }
    /* A dial tone 10 dB below each key tone, under the keys and alone. */
    dial = 0.3 * pow(10, -10.0 / 20);
    for (c = 0; c < 3; ++c) {
      struct tally s = {0, 0, 0};
      char what[80];
      for (r = 0; r < 2; ++r) {
        shuffled(t, 0.015, 4, 40, 100);
        run(t, 16, snrs[c], &s);
      }
      sprintf(what, "every key over a dial tone, %s:", names[c]);
      expect(what, s, 2 * 16, 1, 0);
    }
    {
      struct tally s = {0, 0, 0};
      char heard[64];
      memset(t, 0, sizeof t);
      t[0].key = '5';
      t[0].single = 3; /* no burst: the dial tone alone */
      t[0].ms = 3000;
      decode(synthesise(t, 1, 20, RATE), heard, sizeof heard);
      s.wrong = (int)strlen(heard);
      expect("a dial tone alone, 3 s, 20 dB SNR:", s, 0, 0, 0);
    }
    dial = 0;
    {
      struct tally s = {0, 0, 0};
      char heard[64];
      for (r = 0; r < 10; ++r) {
        decode(speech(6 * RATE, 6.0 * r), heard, sizeof heard);
        s.wrong += (int)strlen(heard);
      }
      expect("a voice-like signal, 60 s:", s, 0, 0, 1);
    }
  }
  for (i = 0; i < at; ++i) ok &= report(&cases[i]);
  return ok ? 0 : 1;
}
