/* Synthetic keyed lines for measuring DTMF receivers (host only, C99).
 *
 * A keysynth state renders, sample by sample and deterministically from a
 * seed, a sequence of keys (the two tones of a digit, each with its own
 * level, frequency offset and random phase, then a pause) over a background
 * (white Gaussian noise, a dial tone, band-limited radio-like speech), with
 * a third tone during the keys and an echo of them, at any sampling rate,
 * as 16-bit samples (rounded, clipped). It records the digits it keyed, the
 * truth a receiver's output is scored against.
 *
 * Levels are in dBFS: 0 dBFS is a sine whose amplitude is full scale
 * (32767). On a telephone line 0 dBm0 is taken as -3.17 dBFS
 * (KEYSYNTH_DBM0_DBFS), G.711's digital milliwatt: a codec's full-scale
 * sine is +3.17 dBm0. A pair of tones at +1 dBm0 each therefore clips.
 *
 * Levels of the disturbances are relative to a key's lower (row) tone at
 * its nominal level (the middle of the drawn range); they are fixed for
 * the whole sequence, whatever each key draws.
 *
 * The state is one caller-owned struct (large: delay line and resampler
 * history, about 100 kB); no heap.
 */
#ifndef TONETAB_BENCH_KEYPAD_SYNTH_H
#define TONETAB_BENCH_KEYPAD_SYNTH_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KEYSYNTH_DBM0_DBFS (-3.17)
/* A level or ratio that switches its disturbance off. */
#define KEYSYNTH_OFF (-1000.0)
/* Which of a key's tones sound. */
#define KEYSYNTH_LOW 1u
#define KEYSYNTH_HIGH 2u
#define KEYSYNTH_BOTH 3u

#define KEYSYNTH_ECHO_MAX 16384u  /* source samples of delay at most */
#define KEYSYNTH_TAPS 16u         /* resampler: taps each side */
#define KEYSYNTH_PHASES 256u      /* resampler: kernel phases */

/* What to render. keysynth_defaults fills a clean line; change fields. */
typedef struct keysynth_config {
  unsigned rate;          /* output samples a second (4000..384000) */
  unsigned source_rate;   /* 0: synthesised at rate; else synthesised at
                             this rate and resampled to rate (windowed
                             sinc, cut at 0.45 of the lower rate) */
  const char *digits;     /* keyed in turn and repeated; NULL: each key
                             drawn from the 16 */
  unsigned long keys;     /* keys in the sequence (0: background only) */
  double lead_ms;         /* background alone before the first key and
                             after the last */
  double background_ms;   /* with keys == 0: the length of the sequence */
  double tone_ms[2];      /* a key's duration, drawn uniform in [0], [1] */
  double pause_ms[2];     /* the pause after each key, drawn likewise */
  double low_dbfs[2];     /* the lower tone's level, drawn likewise */
  double twist_db[2];     /* the upper tone over the lower, dB, drawn */
  double offset[2];       /* each tone's relative frequency error: its
                             size drawn in [0], [1], its sign at random */
  double offset_hz;       /* added to the error's size, with its sign */
  unsigned offset_tones;  /* which tones are off (KEYSYNTH_LOW/HIGH) */
  unsigned tones;         /* which tones a key sounds (KEYSYNTH_BOTH) */
  double snr_db;          /* white noise: the nominal pair's power over the
                             noise's over the whole band 0..fs/2 (of the
                             synthesis rate); KEYSYNTH_OFF: none */
  double noise_3k_db;     /* or: the noise in a 3 kHz band over the lower
                             tone's power (the data sheet's -12 dB) */
  double third_db;        /* a third tone during each key, over the lower */
  double third_hz;        /* its frequency; 0: drawn per key in 300..3400
                             Hz, 4% or more from each keypad tone */
  double dial_db;         /* a dial tone (350 + 440 Hz), all through, each
                             of its tones over the lower tone */
  double echo_db;         /* a copy of the keys (and third tone), delayed */
  double echo_ms;         /*   by echo_ms, echo_db over them */
  double radio_db;        /* radio-like speech all through: its rms over
                             the lower tone's */
  double gain_db;         /* applied to everything before quantising */
} keysynth_config;

/* Radio-like speech: a voice's harmonics through two moving formants,
 * band-limited to 300..3000 Hz (see synth.c). */
typedef struct keysynth_radio {
  uint64_t rng;
  double t, ph, next_vowel, scale, spare;
  int vowel, has_spare;
  double hp[4], lp[4], bhp[5], blp[5]; /* two biquads: state, coefficients */
} keysynth_radio;

typedef struct keysynth {
  keysynth_config c;
  uint64_t rng;
  /* The key being keyed. */
  unsigned long key;      /* keys started */
  long left;              /* source samples left in its tone (then pause) */
  long pause;             /* source samples of its pause */
  long lead;              /* source samples of leading/trailing background */
  int stage;              /* 0 lead, 1 tone, 2 pause, 3 tail, 4 done */
  double f[3], a[3], ph[3]; /* low, high, third: Hz, amplitude, phase */
  double dial_ph[2], dial_a;
  double noise_sigma;
  double spare;           /* Box-Muller's second value */
  int has_spare;
  keysynth_radio radio;
  /* The echo's delay line (source rate). */
  float echo[KEYSYNTH_ECHO_MAX];
  unsigned long echo_at;
  long echo_delay;
  double echo_a;
  /* Resampler: source history and kernel. */
  float hist[4u * KEYSYNTH_TAPS];
  unsigned long src_n;    /* source samples made */
  unsigned long out_n;    /* output samples made */
  unsigned long src_end;  /* source samples in the sequence, once known */
  int ended;
  float kernel[KEYSYNTH_PHASES + 1u][2u * KEYSYNTH_TAPS];
  int resample;
  unsigned source;        /* the synthesis rate */
  /* The truth. */
  char *truth;            /* borrowed: the digits keyed, NUL-ended */
  size_t truth_size, truth_len;
  unsigned long clipped;  /* output samples clipped */
} keysynth;

/* Fills c with a clean line at rate: 50 ms keys, 50 ms pauses, the lower
 * tone at -10 dBm0, no twist, no offset, no disturbance, 100 ms lead, one
 * key (change keys).
 * @param c    the settings to fill
 * @param rate output samples a second */
void keysynth_defaults(keysynth_config *c, unsigned rate);

/* Starts s rendering c (copied) from seed; the digits keyed are written to
 * truth (borrowed, truth_size bytes, NUL-ended, cut short when full; NULL
 * for none).
 * @return 0, or -1 when c cannot be rendered (a rate out of range, an echo
 *         longer than the delay line) */
int keysynth_start(keysynth *s, const keysynth_config *c, uint64_t seed, char *truth, size_t truth_size);

/* Renders up to n output samples into out.
 * @return the samples written: fewer than n only at the sequence's end */
size_t keysynth_next(keysynth *s, int16_t *out, size_t n);

/* The sequence's length in output samples (the keys' drawn durations are
 * not known ahead: an estimate from the ranges' middles, for buffers). */
unsigned long keysynth_estimate(const keysynth_config *c);

/* The 16 keys in row-major order ("123A456B789C*0#D") and their tones. */
extern const char keysynth_keys[17];
/* The frequencies of key d's lower and upper tones; 0 for no key. */
int keysynth_tones(char d, double *low, double *high);

/* --- Scoring ----------------------------------------------------------- */

/* Keys right (heard in order), missed (keyed, not heard) and wrong (heard,
 * not keyed: wrong digits and extra ones), after aligning the heard digits
 * with the keyed ones by their longest common subsequence. */
typedef struct keysynth_score {
  unsigned long keyed, right, wrong, missed;
} keysynth_score;

/* Adds the alignment of heard against keyed (NUL-ended strings) to score.
 * Up to KEYSYNTH_ALIGN_MAX keyed and KEYSYNTH_HEARD_MAX heard digits are
 * aligned at once; longer strings in pieces of those sizes, the heard
 * string cut in proportion to the keyed one, which may cost keys at a
 * piece's edge. Not reentrant (one static table). */
#define KEYSYNTH_ALIGN_MAX 600u
#define KEYSYNTH_HEARD_MAX 1800u
void keysynth_align(keysynth_score *score, const char *keyed, const char *heard);

/* A receiver under test: reset before each sequence, fed each sample,
 * asked at the end; a digit, or 0. */
typedef struct keysynth_receiver {
  void *context;
  void (*reset)(void *context, unsigned rate);
  char (*sample)(void *context, int16_t x);
  char (*end)(void *context);
} keysynth_receiver;

/* Renders c from seed through rx in sequences of at most `piece` keys
 * (each its own sequence, with its lead, seeds seed, seed + 1, ...) until
 * c->keys keys have been keyed (or, for keys == 0, once), and adds the
 * result to score. Heard digits beyond KEYSYNTH_HEARD_MAX a piece are
 * counted wrong.
 * @param seconds when not NULL, the input's duration is added to it
 * @return 0, or -1 when c cannot be rendered */
int keysynth_run(const keysynth_config *c, uint64_t seed, unsigned long piece, const keysynth_receiver *rx,
                 keysynth_score *score, double *seconds);

#ifdef __cplusplus
}
#endif

#endif
