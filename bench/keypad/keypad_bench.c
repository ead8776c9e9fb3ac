/* The keypad receiver beside the Goertzel baseline and the peers installed
 * (multimon-ng, dtmf2num), on the same inputs:
 *
 *   tonetab_keypad_bench [--quick] [--work DIR] [--corpus NAME RATE LIST]...
 *
 * For each synthetic condition (synth.h; docs/keypad-bench.md says what
 * each stands for) keys right / wrong / missed per receiver; for a
 * condition whose right answer is no digit, the digits heard are wrong.
 * Data-sheet rows get 10,000 keys each (--quick: 500), the others 2,000
 * (200). Then false digits a minute on synthetic radio-like speech and on
 * each corpus (LIST: a file of paths, one a line, each read through sox at
 * RATE; paths ending in .raw are 8 kHz 16-bit raw), and the host's
 * real-time factor. Peers need DIR for their files (default: none run).
 * --cost-input writes the input of the cost benchmark (cost_target.c).
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "../../receiver/src/internal.h"
#include "peers.h"
#include "receivers.h"
#include "synth.h"

#define OWN 2                 /* receivers in-process: keypad, Goertzel */
#define COLUMNS (OWN + PEERS)
#define PIECE 500ul           /* keys a sequence */
#define CAP (4ul << 20)       /* samples a sequence at most */
#define HEARD 8192u

struct condition {
  const char *name;
  int datasheet;              /* 10,000 keys at the full setting */
  int reject;                 /* right: no digit */
  unsigned seed;              /* the seeds' base (equal: the same source) */
  unsigned rate, source_rate;
  double tone_ms, tone_ms_hi, pause_ms, pause_ms_hi; /* 0: 40 ms */
  double low_dbfs, low_dbfs_hi;                       /* 0: -10 dBm0 */
  double twist_db, twist_db_hi;
  double offset, offset_hi, offset_hz;
  unsigned offset_tones, tones;                       /* 0: both */
  double snr_db, noise_3k_db, third_db, dial_db, echo_db, radio_db; /* 0: none */
};

#define DBM(x) ((x) + KEYSYNTH_DBM0_DBFS)

#define ROW .datasheet = 1, .rate = 8000
#define LINE .rate = 8000
static const struct condition conditions[] = {
    /* The data sheet's rows: 40 ms tones, 40 ms pauses. */
    {"level -29 dBm0 each tone", ROW, .seed = 100, .low_dbfs = DBM(-29)},
    {"level +1 dBm0 each tone (clips)", ROW, .seed = 200, .low_dbfs = DBM(1)},
    {"twist +8 dB (upper over lower)", ROW, .seed = 300, .low_dbfs = DBM(-20), .twist_db = 8},
    {"twist -8 dB (lower over upper)", ROW, .seed = 400, .twist_db = -8},
    {"frequency +-(1.5% + 2 Hz), both", ROW, .seed = 500, .offset = 0.015, .offset_hz = 2},
    {"frequency +-3.5%, lower tone", ROW, .reject = 1, .seed = 600, .offset = 0.035, .offset_tones = KEYSYNTH_LOW},
    {"frequency +-3.5%, upper tone", ROW, .reject = 1, .seed = 700, .offset = 0.035, .offset_tones = KEYSYNTH_HIGH},
    {"third tone 16 dB below the lower", ROW, .seed = 800, .third_db = -16},
    {"noise (3 kHz) 12 dB below the lower", ROW, .seed = 900, .noise_3k_db = -12},
    {"dial tone 22 dB over -29 dBm0 keys", ROW, .seed = 1000, .low_dbfs = DBM(-29), .dial_db = 22},
    /* The receiver's matrix beyond the sheet. */
    {"tones of 23 ms", LINE, .reject = 1, .seed = 1100, .tone_ms = 23},
    {"single lower tones", LINE, .reject = 1, .seed = 1200, .tones = KEYSYNTH_LOW},
    {"single upper tones", LINE, .reject = 1, .seed = 1300, .tones = KEYSYNTH_HIGH},
    /* Lines. */
    {"clean, 40-80 ms, +-4 dB, +-1%", LINE, .seed = 1400, .tone_ms = 40, .tone_ms_hi = 80, .pause_ms = 40,
     .pause_ms_hi = 80, .low_dbfs = DBM(-13), .low_dbfs_hi = DBM(-3), .twist_db = -4, .twist_db_hi = 4, .offset_hi = 0.01},
    {"whole-band SNR 15 dB", LINE, .seed = 1500, .snr_db = 15},
    {"whole-band SNR 6 dB", LINE, .seed = 1600, .snr_db = 6},
    {"whole-band SNR 3 dB", LINE, .seed = 1700, .snr_db = 3},
    {"echo 20 dB down, 150 ms", LINE, .seed = 1800, .tone_ms = 40, .tone_ms_hi = 80, .pause_ms = 40, .pause_ms_hi = 80,
     .echo_db = -20},
    {"SNR 15 dB resampled to 16 kHz", .rate = 16000, .source_rate = 8000, .seed = 1500, .snr_db = 15},
    {"SNR 15 dB resampled to 44.1 kHz", .rate = 44100, .source_rate = 8000, .seed = 1500, .snr_db = 15},
    {"SNR 15 dB resampled to 48 kHz", .rate = 48000, .source_rate = 8000, .seed = 1500, .snr_db = 15},
    {"-30 dBFS each tone", LINE, .seed = 1900, .tone_ms = 50, .pause_ms = 50, .low_dbfs = -30},
    {"-50 dBFS each tone (under the floor)", LINE, .reject = 1, .seed = 2000, .tone_ms = 50, .pause_ms = 50,
     .low_dbfs = -50},
    {"radio-like speech 6 dB below the keys", LINE, .seed = 2100, .tone_ms = 40, .tone_ms_hi = 80, .pause_ms = 40,
     .pause_ms_hi = 80, .radio_db = -6},
};

static void setup(const struct condition *k, keysynth_config *c) {
  keysynth_defaults(c, k->rate);
  c->source_rate = k->source_rate;
  c->tone_ms[0] = k->tone_ms ? k->tone_ms : 40;
  c->tone_ms[1] = k->tone_ms_hi ? k->tone_ms_hi : c->tone_ms[0];
  c->pause_ms[0] = k->pause_ms ? k->pause_ms : 40;
  c->pause_ms[1] = k->pause_ms_hi ? k->pause_ms_hi : c->pause_ms[0];
  if (k->low_dbfs) c->low_dbfs[0] = c->low_dbfs[1] = k->low_dbfs;
  if (k->low_dbfs_hi) c->low_dbfs[1] = k->low_dbfs_hi;
  c->twist_db[0] = k->twist_db;
  c->twist_db[1] = k->twist_db_hi ? k->twist_db_hi : k->twist_db;
  c->offset[0] = k->offset;
  c->offset[1] = k->offset_hi ? k->offset_hi : k->offset;
  c->offset_hz = k->offset_hz;
  if (k->offset_tones) c->offset_tones = k->offset_tones;
  if (k->tones) c->tones = k->tones;
  if (k->snr_db) c->snr_db = k->snr_db;
  if (k->noise_3k_db) c->noise_3k_db = k->noise_3k_db;
  if (k->third_db) c->third_db = k->third_db;
  if (k->dial_db) c->dial_db = k->dial_db;
  if (k->echo_db) c->echo_db = k->echo_db;
  if (k->radio_db) c->radio_db = k->radio_db;
}

static int16_t samples[CAP];
static char truth[PIECE + 1], heard[HEARD];
static const char *work;
static int have[COLUMNS];
static const keysynth_receiver *own[OWN];
static double cpu[OWN], audio_seconds, cpu_synthetic[OWN];
static const char *const column_names[COLUMNS] = {"keypad", "Goertzel", "multimon-ng", "dtmf2num"};

/* The digits rx hears in n samples at rate, into heard; their count. */
static unsigned long listen(int r, const int16_t *x, size_t n, unsigned rate) {
  const keysynth_receiver *rx = own[r];
  const clock_t t0 = clock();
  unsigned long count = 0;
  size_t i, m = 0;
  char d;
  rx->reset(rx->context, rate);
  for (i = 0; i < n; ++i) {
    if ((d = rx->sample(rx->context, x[i])) != 0) {
      if (m + 1 < HEARD) heard[m++] = d;
      ++count;
    }
  }
  if ((d = rx->end(rx->context)) != 0) {
    if (m + 1 < HEARD) heard[m++] = d;
    ++count;
  }
  heard[m] = 0;
  cpu[r] += (double)(clock() - t0) / CLOCKS_PER_SEC;
  return count;
}

static int write_raw(const char *path, const int16_t *x, size_t n, const char *mode) {
  FILE *f = fopen(path, mode);
  size_t i;
  if (!f) return -1;
  for (i = 0; i < n; ++i) {
    const unsigned v = (unsigned)(uint16_t)x[i];
    fputc((int)(v & 0xFFu), f);
    fputc((int)(v >> 8), f);
  }
  return fclose(f) == 0 ? 0 : -1;
}

/* The digits a receiver (own or peer) hears in a rendered sequence. */
static unsigned long hear(int column, const int16_t *x, size_t n, unsigned rate) {
  unsigned long count = 0;
  if (column < OWN) return listen(column, x, n, rate);
  {
    char path[1024];
    snprintf(path, sizeof path, "%s/sequence.raw", work);
    if (write_raw(path, x, n, "wb") != 0 || peer_run(column - OWN, path, rate, heard, HEARD, &count) != 0) {
      fprintf(stderr, "tonetab_keypad_bench: %s could not be run on %s\n", column_names[column], path);
      have[column] = 0;
      heard[0] = 0;
    }
  }
  return count;
}

static void print_condition(const struct condition *k, unsigned long keys, const keysynth_score *s) {
  int r;
  printf("%-40s %6lu", k->name, keys);
  for (r = 0; r < COLUMNS; ++r) {
    if (!have[r]) {
      printf(" | %20s", "-");
    } else if (k->reject) {
      /* Keys rejected as they should be, and digits heard. */
      printf(" | %6lu %6lu %6s", s[r].keyed - (s[r].wrong < s[r].keyed ? s[r].wrong : s[r].keyed), s[r].wrong, "-");
    } else {
      printf(" | %6lu %6lu %6lu", s[r].right, s[r].wrong, s[r].missed);
    }
  }
  putchar('\n');
  fflush(stdout);
}

static void run_condition(const struct condition *k, int quick) {
  static keysynth synth;
  keysynth_config c;
  keysynth_score s[COLUMNS];
  const unsigned long keys = k->datasheet ? (quick ? 500ul : 10000ul) : (quick ? 200ul : 2000ul);
  unsigned long done = 0, piece = 0;
  int r;
  memset(s, 0, sizeof s);
  setup(k, &c);
  while (done < keys) {
    size_t n;
    c.keys = keys - done < PIECE ? keys - done : PIECE;
    if (keysynth_start(&synth, &c, (uint64_t)k->seed * 1000u + piece, truth, sizeof truth) != 0) {
      fprintf(stderr, "tonetab_keypad_bench: %s cannot be rendered\n", k->name);
      return;
    }
    n = keysynth_next(&synth, samples, CAP);
    audio_seconds += (double)n / c.rate;
    for (r = 0; r < COLUMNS; ++r) {
      if (!have[r]) continue;
      if (k->reject) {
        s[r].keyed += c.keys;
        s[r].wrong += hear(r, samples, n, c.rate);
      } else {
        hear(r, samples, n, c.rate);
        keysynth_align(&s[r], truth, heard);
      }
    }
    done += c.keys;
    ++piece;
  }
  print_condition(k, keys, s);
}

/* False digits a minute over n samples at rate (already heard into
 * counts), printed. */
static void print_false(const char *name, double minutes, const unsigned long *counts) {
  int r;
  printf("%-40s %6.1f", name, minutes);
  for (r = 0; r < COLUMNS; ++r) {
    if (have[r])
      printf(" | %13.2f %6lu", counts[r] / minutes, counts[r]);
    else
      printf(" | %20s", "-");
  }
  putchar('\n');
  fflush(stdout);
}

static void talkoff_synthetic(int quick) {
  static keysynth synth;
  keysynth_config c;
  unsigned long counts[COLUMNS] = {0};
  const int minutes = quick ? 1 : 10;
  int m, r;
  keysynth_defaults(&c, 8000);
  c.keys = 0;
  c.background_ms = 60000;
  c.radio_db = 0;
  for (m = 0; m < minutes; ++m) {
    size_t n;
    keysynth_start(&synth, &c, 77000u + (unsigned)m, NULL, 0);
    n = keysynth_next(&synth, samples, CAP);
    for (r = 0; r < COLUMNS; ++r)
      if (have[r]) counts[r] += hear(r, samples, n, 8000);
  }
  print_false("radio-like speech (synthetic)", minutes, counts);
}

/* One corpus: every file of list through sox at rate, heard by the
 * receivers in-process, gathered into one raw file for the peers. */
static void talkoff_corpus(const char *name, unsigned rate, const char *list) {
  unsigned long counts[COLUMNS] = {0};
  double seconds = 0;
  char path[4096], all[1024], command[8192];
  FILE *l = fopen(list, "r");
  int r, first = 1;
  if (!l) {
    fprintf(stderr, "tonetab_keypad_bench: cannot read the list %s\n", list);
    return;
  }
  if (work) snprintf(all, sizeof all, "%s/corpus.raw", work);
  while (fgets(path, sizeof path, l)) {
    FILE *p;
    size_t n = 0, got, len;
    unsigned char bytes[8192];
    path[strcspn(path, "\n")] = 0;
    if (!path[0]) continue;
    len = strlen(path);
    if (len > 4 && strcmp(path + len - 4, ".raw") == 0)
      snprintf(command, sizeof command, "sox -t raw -r 8000 -e signed -b 16 -c 1 '%s' -t raw -r %u -e signed -b 16 -c 1 - 2>/dev/null", path, rate);
    else
      snprintf(command, sizeof command, "sox '%s' -t raw -r %u -e signed -b 16 -c 1 - remix - 2>/dev/null", path, rate);
    p = popen(command, "r");
    if (!p) continue;
    while (n < CAP && (got = fread(bytes, 1, sizeof bytes, p)) > 0) {
      size_t i;
      for (i = 0; i + 1 < got && n < CAP; i += 2) samples[n++] = (int16_t)(uint16_t)(bytes[i] | (bytes[i + 1] << 8));
    }
    while (fread(bytes, 1, sizeof bytes, p) > 0) {
    }
    pclose(p);
    seconds += (double)n / rate;
    for (r = 0; r < OWN; ++r) counts[r] += listen(r, samples, n, rate);
    if (work && write_raw(all, samples, n, first ? "wb" : "ab") == 0) first = 0;
  }
  fclose(l);
  for (r = OWN; r < COLUMNS; ++r) {
    if (!have[r] || first) continue;
    if (peer_run(r - OWN, all, rate, heard, HEARD, &counts[r]) != 0) {
      fprintf(stderr, "tonetab_keypad_bench: %s could not be run on %s\n", column_names[r], all);
    }
  }
  print_false(name, seconds / 60, counts);
}

/* The cost benchmark's input (cost_target.c): 0.5 s at 8 kHz, keys of
 * 40 ms with 40 ms pauses over noise at 20 dB whole-band SNR, as C. */
static int write_cost_input(const char *path) {
  static keysynth synth;
  static keypad_receiver front;
  keysynth_config c;
  char keyed[16];
  size_t n, i;
  FILE *f = fopen(path, "w");
  if (!f) return 2;
  keysynth_defaults(&c, 8000);
  c.digits = "1590#";
  c.keys = 5;
  c.tone_ms[0] = c.tone_ms[1] = c.pause_ms[0] = c.pause_ms[1] = 40;
  c.snr_db = 20;
  c.lead_ms = 50;
  keysynth_start(&synth, &c, 4242, keyed, sizeof keyed);
  n = keysynth_next(&synth, samples, 4000);
  fprintf(f, "/* Written by tonetab_keypad_bench --cost-input: keys %s. */\n", keyed);
  /* Each program reads one of the two arrays. */
  fputs("#ifdef __AVR__\n#include <avr/pgmspace.h>\n#define COST_INPUT_DATA PROGMEM __attribute__((unused))\n#else\n"
        "#define COST_INPUT_DATA __attribute__((unused))\n#endif\n", f);
  fprintf(f, "#define COST_SAMPLES %luu\nstatic const int16_t cost_input[COST_SAMPLES] COST_INPUT_DATA = {", (unsigned long)n);
  for (i = 0; i < n; ++i) fprintf(f, "%s%d", i == 0 ? "\n  " : i % 16 ? ", " : ",\n  ", samples[i]);
  fputs("};\n", f);
  /* And the two comparator pins the receiver's front end makes of them (bit
   * 0 the low group's, bit 1 the high group's), as analog band-pass filters
   * and comparators would give them. */
  fputs("static const uint8_t cost_pins[COST_SAMPLES] COST_INPUT_DATA = {", f);
  keypad_init(&front, NULL);
  for (i = 0; i < n; ++i) {
    if (keypad_split(front.group, samples[i])) front.group[0].bits = 0;
    fprintf(f, "%s%u", i == 0 ? "\n  " : i % 32 ? ", " : ",\n  ", front.group[0].state | front.group[1].state << 1);
  }
  fputs("};\n", f);
  return fclose(f) == 0 ? 0 : 2;
}

static void header(const char *what, const char *unit) {
  int r;
  printf("\n%-40s %6s", what, unit);
  for (r = 0; r < COLUMNS; ++r) printf(" | %20s", column_names[r]);
  putchar('\n');
}

int main(int argc, char **argv) {
  int quick = 0, i, r;
  size_t k;
  own[0] = bench_keypad();
  own[1] = bench_goertzel();
  for (i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--quick") == 0) {
      quick = 1;
    } else if (strcmp(argv[i], "--work") == 0 && i + 1 < argc) {
      work = argv[++i];
    } else if (strcmp(argv[i], "--cost-input") == 0 && i + 1 < argc) {
      return write_cost_input(argv[i + 1]);
    } else if (strcmp(argv[i], "--corpus") == 0 && i + 3 < argc) {
      i += 3;
    } else {
      fputs("usage: tonetab_keypad_bench [--quick] [--work DIR] [--corpus NAME RATE LIST]...\n"
            "       tonetab_keypad_bench --cost-input FILE.h\n", stderr);
      return 2;
    }
  }
  for (r = 0; r < COLUMNS; ++r) have[r] = r < OWN || (work && peer_available(r - OWN));
  printf("keys right / wrong / missed (where no digit is right: keys rejected / digits heard)%s\n",
         quick ? " (--quick)" : "");
  header("condition", "keys");
  for (k = 0; k < sizeof conditions / sizeof conditions[0]; ++k) run_condition(&conditions[k], quick);
  memcpy(cpu_synthetic, cpu, sizeof cpu);
  header("talk-off: false digits a minute (count)", "min");
  talkoff_synthetic(quick);
  for (i = 1; i < argc; ++i)
    if (strcmp(argv[i], "--corpus") == 0) {
      talkoff_corpus(argv[i + 1], (unsigned)atoi(argv[i + 2]), argv[i + 3]);
      i += 3;
    }
  printf("\nhost: seconds of input decoded per second of CPU (the synthetic conditions, %.0f s of input)\n",
         audio_seconds);
  for (r = 0; r < OWN; ++r) printf("  %-10s %10.0f x real time\n", column_names[r], cpu_synthetic[r] > 0 ? audio_seconds / cpu_synthetic[r] : 0);
  return 0;
}
