/* A DTMF receiver in the classic Goertzel design, the keypad benchmark's
 * baseline (C99, freestanding, no heap, caller-owned state).
 *
 * Input: 16-bit samples at 8 kHz. Blocks of GOERTZEL_RX_BLOCK (205)
 * samples, 25.6 ms, one after another without overlap. In each block a
 * Goertzel filter per keypad tone (697, 770, 852, 941; 1209, 1336, 1477,
 * 1633 Hz) gives that tone's energy; the block's samples are kept, and at
 * its end the second harmonics of the strongest row and column tone are
 * computed over them. A block names a key when:
 *   - the strongest row and column tone are each at least the floor
 *     (a tone of GOERTZEL_RX_FLOOR_DBFS over the whole block),
 *   - twist: neither is more than 9 dB above the other (the data sheet's
 *     8 dB with a margin),
 *   - relative level: every other tone of the group is 6 dB or more below
 *     the group's strongest,
 *   - the pair holds at least GOERTZEL_RX_SHARE_PERCENT of the block's
 *     energy (the rest is noise, speech, other tones),
 *   - second harmonics: each tone's is 12 dB or more below it (speech's
 *     harmonics are not).
 * Duration: a digit is given at the end of the second of two blocks in a
 * row, one naming the key by every rule, the other (before or after it)
 * with that key's tones as its strongest (each at least a quarter of the
 * floor): a 40 ms tone fills one block, or two by more than half. The
 * digit lasts while each block's strongest tones stay its, with at least a
 * quarter of the energy of its strongest block (a 40 ms pause leaves a
 * block less than half full of the tone); then the same key may count
 * again.
 *
 * Arithmetic: 32-bit integers per sample, 64-bit products once a filter.
 * Samples are taken as (x + 8) >> 4 (12 bits), coefficients 2 cos(w) in
 * Q10; over a block of 205 samples a filter's state stays below 2048 * 205
 * / sin(w) < 2^20 and its product with the coefficient below 2^31: free of
 * overflow for every 16-bit input. `>>` of a negative value is taken to be
 * arithmetic (as with every compiler the project builds with).
 *
 * Other rates: decimate to 8 kHz first (the benchmark's adapter averages
 * each 8 kHz period's samples).
 */
#ifndef TONETAB_BENCH_GOERTZEL_RX_H
#define TONETAB_BENCH_GOERTZEL_RX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GOERTZEL_RX_RATE 8000u
#define GOERTZEL_RX_BLOCK 205u
#define GOERTZEL_RX_FLOOR_DBFS (-45)
/* The energy (|X|^2 of a Goertzel filter, 12-bit samples) of a tone at
 * GOERTZEL_RX_FLOOR_DBFS over a whole block: (32767 * 10^(-45/20) / 16 *
 * 205 / 2)^2. */
#define GOERTZEL_RX_FLOOR 1393417u
#ifndef GOERTZEL_RX_SHARE_PERCENT
#define GOERTZEL_RX_SHARE_PERCENT 38u
#endif

typedef struct goertzel_rx {
  int16_t block[GOERTZEL_RX_BLOCK];    /* the block's samples, 12-bit */
  uint32_t energy;                     /* the block's sum of squares */
  unsigned n;                          /* samples in the block so far */
  uint64_t floor;                      /* a tone's least energy */
  char prev_full, prev_weak;           /* the last block's keys (below) */
  char held;                           /* the last digit given, while it lasts */
  uint64_t prev_pair;                  /* the last block's pair energy */
  uint64_t held_energy;                /* the held digit's strongest block's */
  char prev_held;                      /* the last block was part of a digit */
} goertzel_rx;

/* Starts g with the default floor (set g->floor after it for another).
 * @param g the receiver */
void goertzel_rx_init(goertzel_rx *g);

/* Takes one sample at 8 kHz.
 * @param g the receiver
 * @param x the sample
 * @return a digit ('0'-'9', '*', '#', 'A'-'D') when one has just been
 *         recognised, else 0 */
char goertzel_rx_sample(goertzel_rx *g, int16_t x);

/* Ends the input (a digit is given at its second block, so nothing is
 * pending).
 * @return 0 */
char goertzel_rx_end(goertzel_rx *g);

#ifdef __cplusplus
}
#endif

#endif
