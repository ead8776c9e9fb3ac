/* tonetab_keypad: a DTMF-style keypad receiver on tonetab's one-bit tables.
 *
 * The sixteen keys are pairs of tones, one from the low group (697, 770,
 * 852, 941 Hz: the rows) and one from the high group (1209, 1336, 1477,
 * 1633 Hz: the columns). The receiver splits the band before it limits:
 *
 *   samples -> [rate to 8 kHz] -> low-group band-pass (dial tone notched)
 *                              -> high-group band-pass
 *           -> per group, a comparator with hysteresis (one bit a sample)
 *           -> per group, the four tones' tables (and second ones
 *              for 1336 and 1477 Hz) over windows of KEYPAD_WINDOW bits
 *              (tonetab_bank), one after another
 *           -> per window, each group's strongest tone, its share of the
 *              limited signal and its phase
 *           -> per key, the tone's frequency from the phase's turn from
 *              window to window (and from half window to half window,
 *              against aliasing), its duration, the groups' twist, its
 *              level against the recent keys (echoes), the two bands' share
 *              of the input's power and each band's flatness (a tone's
 *              envelope is flat, a voice's or music's beats): a digit, or
 *              nothing.
 *
 * The comparator's hysteresis, h, follows the band: 18 dB under the last
 * window's peak, never under the floor's amplitude. A band-pass output
 * that never passes +-h leaves the bit still, and a still bit names no
 * tone; a tone's ringing tail stops the comparator within a few ms.
 *
 * Input comes as samples (16-bit PCM or ADC, at any rate from 4,000 to
 * 384,000 a second: keypad_sample), or as bits (two comparator pins, one
 * after each group's analog band-pass, sampled at 8 kHz: keypad_bits,
 * keypad_words). With bits the level is the hardware's: give each
 * comparator thresholds at +-h about the filter's mid level, h the floor's
 * amplitude (5.6 mV for a filter output whose full-scale sine is 1 V peak,
 * at the -45 dBFS default: a band 11 mV wide; docs/keypad.md), so that
 * silence, hum and a line's noise under the floor keep the pin still
 * instead of toggling it at random, while a tone above it toggles the pin
 * at its own frequency (only its phase lags).
 *
 * Each digit is answered once, when the tone has lasted long enough and its
 * frequencies have been checked: a tone that goes on past five windows
 * (40 ms of 8 ms windows) is answered at its sixth, by how it held over
 * the five (a voice's harmonics glide away by then); a shorter one when it
 * ends (within two windows of its end, or at keypad_end). A tone then has
 * to stop (a pause of about two windows) before the same key counts
 * again.
 *
 * C99, freestanding: no heap, no library calls, no floating point. The
 * state (keypad_receiver) is the caller's; the tables are the library's own
 * (three sets written by tonetab_add_tables(), linked with tonetab::keypad).
 */
#ifndef TONETAB_KEYPAD_H
#define TONETAB_KEYPAD_H

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include "tonetab/detector.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The rate the receiver decodes at, and its window: bits of each group's
 * limited signal correlated at once (8 ms). */
#define KEYPAD_RATE 8000u
#define KEYPAD_WINDOW 64u
/* Tables of the high group: its four tones' and, last, second ones for
 * the 1336 and 1477 Hz columns (the low group has its four). */
#define KEYPAD_HIGH_TABLES 6u
/* The sections (second-order) of each group's band-pass. */
#define KEYPAD_LOW_SECTIONS 3u
#define KEYPAD_HIGH_SECTIONS 2u

/* What the caller may set; keypad_defaults() fills it. */
typedef struct keypad_config {
  uint32_t rate;   /* samples a second given to keypad_sample: 4000..384000
                      (default 8000); other rates decode through a box
                      filter of the third order to 8000 (keypad_rate) */
  int floor_dbfs;  /* nothing fainter than this decodes (default -45); a
                      sine of full-scale amplitude is 0 dBFS; -90..0 */
  int track_db;    /* a copy of one of the last four keys (the same digit)
                      this far or more below it gives no digit: an echo
                      (default 20; 0 turns this off); 0..40 */
} keypad_config;

/* Samples at another rate brought to 8 kHz. */
typedef struct keypad_rate {
  uint32_t rate;     /* input samples a second (after the grouping) */
  uint32_t group;    /* input samples averaged first (above 96 kHz), 1.. */
  uint32_t grouped;  /* of the group so far */
  int32_t group_sum; /* their sum */
  uint32_t phase;    /* 8000 * inputs taken - rate * (outputs given + 1) */
  uint32_t fraction; /* output instants fall on 1/fraction of an input
                        period: 8000 / gcd(8000, rate) */
  unsigned shift;    /* input bits dropped so that no sum overflows */
  uint64_t sum[3];   /* the held input integrated once, twice (x2) and
                        three times (x6), at the latest input's end */
  uint64_t at[3];    /* the triple integral at the last three outputs */
  uint32_t outputs;  /* output samples so far, up to 3 */
} keypad_rate;

/* The band-pass's values, all within 16 bits: 16 bits where int has 16
 * (each product 16 x 16 -> 32 bits, on the AVR's hardware multiplier), 32
 * elsewhere (a halfword costs more to load on the Cortex-M0, whose LDRSH
 * has no offset of its own). */
#if INT_MAX == 32767
typedef int16_t keypad_value;
#else
typedef int32_t keypad_value;
#endif

/* One group's filter, comparator and tables. */
typedef struct keypad_group {
  const keypad_value *coef;  /* the band-pass's coefficients */
  keypad_value x[2];         /* its input history */
  keypad_value in[2];        /* low group: the 8 kHz input at 2m - 2, 2m - 1 */
  keypad_value out;          /* low group: the 4 kHz band-pass's latest value */
  unsigned odd;              /* low group: the next sample is 2m + 1 */
  keypad_value y[KEYPAD_LOW_SECTIONS][2]; /* each section's output history */
  keypad_value hysteresis;   /* h, in the filter's units */
  keypad_value peak;         /* the largest amplitude of this window */
  uint32_t power;            /* this window's band output squared / 256,
                                summed */
  uint32_t input;            /* and the input's (the low group's only) */
  uint32_t level;            /* this window's band output's |x| summed */
  uint32_t word;             /* limited bits being packed, latest lowest */
  unsigned bits;             /* in word */
  uint32_t words[2];         /* the window's words, correlated at its end */
  unsigned half;             /* words of the window taken (0, 1; the low
                                group's counts for both) */
  unsigned state;            /* the comparator's output */
  tonetab_bank bank;
  tonetab_counts counts[KEYPAD_HIGH_TABLES];
  tonetab_counts last[KEYPAD_HIGH_TABLES]; /* each table's counts over the last window */
  tonetab_counts middle[KEYPAD_HIGH_TABLES]; /* the counts at this window's middle */
} keypad_group;

/* The key being heard. */
typedef struct keypad_tone {
  char key;                  /* '0'-'9', '*', '#', 'A'-'D', or 0 */
  char answered;             /* its digit has been given */
  uint8_t first;             /* its verdict when first heard within
                                KEYPAD_DECIDE - 1 windows: 0 none, 1 heard,
                                2 heard but an echo */
  uint8_t decided;           /* its verdict at KEYPAD_DECIDE windows */
  uint8_t tone[2];           /* per group, the key's tone (0..3) */
  uint8_t gap;               /* windows without it since its last one */
  uint8_t windows;           /* windows that named it (at most 255) */
  uint8_t turns;             /* pairs of successive such windows */
  uint8_t wild;              /* pairs whose turn was far off the tone's */
  uint16_t sum[2];           /* per group, its windows' M (|Cs| + |Cc| of the
                                strongest tone) summed */
  uint16_t top[2], next[2];  /* per group, the largest M and the next */
  uint16_t last[2];          /* per group, the M of its latest window */
  int32_t turn[2];           /* per group, the turns' offsets summed */
  int32_t half_turn[2];      /* per group, the half windows' turns' offsets
                                summed (coarser, but twice the range) */
  int32_t peak[2];           /* per group, its windows' largest amplitude */
  int32_t least[2];          /* per group, the least of its windows' largest
                                amplitudes after its first (a copy's, even
                                where another key's tail rings into one of
                                its windows) */
  uint8_t counted;           /* windows after its first in power and input */
  uint32_t power[2];         /* per group, its output's power over those
                                windows */
  uint32_t input;            /* the input's power over them (0 with bits) */
  uint64_t spread[2];        /* per group, each window's sum of |x| / 16,
                                squared, summed */
  uint32_t outside[2];       /* the least and largest power outside both
                                groups of the windows before it, where a
                                steady tone outside them (a dial tone) held
                                the line; 0 if none */
} keypad_tone;

/* A key answered lately, and its amplitude in each group, which falls by
 * 1/32 every fourth window (8.5 dB a second). */
typedef struct keypad_recent {
  char key;
  int32_t level[2];
} keypad_recent;

#define KEYPAD_RECENT 4u
#define KEYPAD_BEFORE 4u /* windows before a key whose background is kept */

/* The receiver: one struct, the caller's (664 bytes on a 32-bit target,
 * 530 on AVR). */
typedef struct keypad_receiver {
  keypad_config config;
  keypad_rate rate;
  keypad_group group[2];     /* low, high */
  int32_t floor;             /* the floor's amplitude, filter units */
  int32_t track;             /* a copy's largest amplitude over a recent
                                key's, Q15 (0: no copy refused) */
  keypad_tone tone;
  keypad_recent recent[KEYPAD_RECENT]; /* the latest first */
  unsigned char windows;     /* windows decided, modulo 256 */
  uint32_t outside[KEYPAD_BEFORE]; /* the last windows' power outside both
                                groups, where it was over 128 times theirs
                                (else 0), the latest first */
} keypad_receiver;

/* The defaults: 8000 samples a second, -45 dBFS, 20 dB.
 * @param config filled in */
void keypad_defaults(keypad_config *config);

/* Starts r afresh.
 * @param r the receiver, every field set
 * @param config copied; NULL for the defaults
 * @return 1, or 0 when a setting is out of its range (r then holds the
 *         defaults) */
int keypad_init(keypad_receiver *r, const keypad_config *config);

/* Takes one sample at config.rate.
 * @param r the receiver
 * @param sample 16-bit signed PCM (an ADC's reading centred on 0)
 * @return a digit ('0'-'9', '*', '#', 'A'-'D') heard with this sample, or 0 */
char keypad_sample(keypad_receiver *r, int16_t sample);

/* Takes one sample time of the two comparator pins, at 8 kHz.
 * @param r the receiver
 * @param low the low group's pin (bit 0; 1 above the threshold)
 * @param high the high group's pin (bit 0)
 * @return a digit heard with these bits, or 0 */
char keypad_bits(keypad_receiver *r, unsigned low, unsigned high);

/* Takes 32 sample times of the two pins at once, the earliest in bit 31.
 * A word starts at a multiple of 32 bits of input since keypad_init (mixing
 * keypad_bits and keypad_words keeps to that).
 * @param r the receiver
 * @param low the low group's pin, 32 samples
 * @param high the high group's pin, 32 samples
 * @return a digit heard with these bits, or 0 */
char keypad_words(keypad_receiver *r, uint32_t low, uint32_t high);

/* Ends the input (the window under way is dropped).
 * @param r the receiver
 * @return the digit of a key still on, if it is heard (a key shorter than
 *         six windows is answered when it ends), or 0 */
char keypad_end(keypad_receiver *r);

/* The rate conversion alone: starts d for input at rate samples a second.
 * @param d the converter, every field set
 * @param rate 4000..384000 (others are taken as the nearest of these)
 */
void keypad_rate_init(keypad_rate *d, uint32_t rate);

/* Takes one input sample.
 * @param d the converter
 * @param in the sample
 * @param out room for two output samples at 8 kHz
 * @return how many were written: 0 or 1 from rates above 8000, 1 or 2
 *         below, always 1 at 8000 */
unsigned keypad_rate_sample(keypad_rate *d, int16_t in, int16_t out[2]);

#ifdef __cplusplus
}
#endif

#endif
