/* A two-tone (DTMF-style) keypad receiver on tonetab's one-bit tables.
 *
 * Input: one bit per sample at 8 kHz (1 where the signal is positive).
 * Each tone group (rows 697, 770, 852, 941 Hz; columns 1209, 1336, 1477,
 * 1633 Hz) is one set of tables spanning the group and a little beyond it,
 * correlated as a bank (tonetab_bank) over windows of KEYPAD_WINDOW bits
 * (the tables' first bits), a new window every KEYPAD_HOP bits, so that
 * KEYPAD_WINDOWS windows run at once, each with its own counts.
 *
 * A window names a key when in each group the strongest table lies within
 * KEYPAD_ZONE_PERMILLE of one of the group's tones and its response is at
 * least KEYPAD_FLOOR; it is clean when, besides, every table within the
 * zones of the group's other tones stays below its P >> KEYPAD_REST_SHIFT.
 * Consecutive windows naming one key are one tone (up to KEYPAD_GAP windows
 * naming another or none are let pass inside it); a tone starts only on a
 * clean window. At its end the tone is a digit when it had two clean
 * windows or more, its strongest window reaches KEYPAD_THRESHOLD in both
 * groups, the groups' strongest P are within KEYPAD_TWIST_RATIO of each
 * other (a single tone's images in the other group are weaker than that)
 * and together at least the P of one response of KEYPAD_PAIR (two tones
 * take most of the limited signal's power, a voice's harmonics share it),
 * and it lasted long enough: the sum of the stronger group's P over its
 * largest, in windows, is at least KEYPAD_LENGTH_X8 / 8. For a tone of D
 * samples that length is (D - W/3) / HOP where D >= W (W the window), else
 * (W - D/3) / HOP, whatever the tone's level: 8 windows for 40 ms, 4.1 for
 * 23 ms.
 *
 * C99, freestanding, no heap; the receiver is one struct the caller owns
 * (sizeof (keypad_receiver): 2,240 bytes on a 32-bit target).
 */
#ifndef KEYPAD_RECEIVER_H
#define KEYPAD_RECEIVER_H

#include <stddef.h>
#include <stdint.h>

#include "tonetab/detector.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KEYPAD_RATE 8000u
#ifndef KEYPAD_WINDOW
#define KEYPAD_WINDOW 192u /* bits: 24 ms */
#endif
#define KEYPAD_HOP 32u     /* bits: 4 ms, one input word */
#define KEYPAD_WINDOWS (KEYPAD_WINDOW / KEYPAD_HOP)
/* Responses in thousandths (of a perfect match over the window). */
#ifndef KEYPAD_FLOOR
#define KEYPAD_FLOOR 150u
#endif
#ifndef KEYPAD_THRESHOLD
#define KEYPAD_THRESHOLD 220u
#endif
#ifndef KEYPAD_ZONE_PERMILLE
#define KEYPAD_ZONE_PERMILLE 30u
#endif
#ifndef KEYPAD_LENGTH_X8
#define KEYPAD_LENGTH_X8 40u /* a tone's least length, eighths of a window */
#endif
#ifndef KEYPAD_REST_SHIFT
#define KEYPAD_REST_SHIFT 1u /* the other tones' tables below P / 2: 3 dB down */
#endif
#ifndef KEYPAD_TWIST_RATIO
#define KEYPAD_TWIST_RATIO 12u /* the weaker group's P at least 1/12 of the stronger's */
#endif
#ifndef KEYPAD_PAIR
#define KEYPAD_PAIR 550u /* the groups' strongest P together at least that of one response of 0.55 */
#endif
#ifndef KEYPAD_GAP
#define KEYPAD_GAP 2u /* windows without the key within one tone */
#endif
#define KEYPAD_TABLES_MAX 40u

/* One tone group: its set's tables in frequency order (borrowed: the set's
 * index, <SET>_tables), their frequencies (<SET>_freqs), and the group's
 * four tones. */
typedef struct keypad_group {
  const unsigned char *const *tables;
  const unsigned short *freqs;
  size_t count; /* at most KEYPAD_TABLES_MAX */
  uint16_t tones[4];
} keypad_group;

typedef struct keypad_receiver {
  const keypad_group *group[2]; /* rows, columns */
  int8_t zone[2][KEYPAD_TABLES_MAX]; /* the tone each table stands for, or -1 */
  tonetab_bank bank[2][KEYPAD_WINDOWS];
  tonetab_counts counts[2][KEYPAD_WINDOWS][KEYPAD_TABLES_MAX];
  uint32_t word;         /* input bits being packed */
  unsigned bits;         /* in word */
  unsigned long words;   /* input words taken */
  char key;              /* the key of the current tone, or 0 */
  unsigned clean;        /* its clean windows */
  unsigned gap;          /* windows since its last one */
  uint32_t sum[2];       /* its windows' P, per group */
  uint32_t peak[2];      /* its largest P, per group */
} keypad_receiver;

/* Starts r on the row and column groups (borrowed). */
void keypad_init(keypad_receiver *r, const keypad_group *rows, const keypad_group *columns);
/* Takes one input bit; answers a digit ('0'-'9', '*', '#', 'A'-'D') when a
 * tone has just ended as one, else 0. */
char keypad_bit(keypad_receiver *r, unsigned bit);
/* Ends the input: the digit of a tone still going on, else 0. */
char keypad_end(keypad_receiver *r);

#ifdef __cplusplus
}
#endif

#endif
