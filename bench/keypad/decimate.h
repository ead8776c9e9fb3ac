/* A box filter to 8 kHz: each output sample is the mean of the input
 * samples of its 1/8000 s period (at rates of 8 kHz and more). */
#ifndef TONETAB_BENCH_KEYPAD_DECIMATE_H
#define TONETAB_BENCH_KEYPAD_DECIMATE_H

#include <stdint.h>

typedef struct decimate {
  unsigned long rate;       /* input samples a second */
  unsigned long long in;    /* input samples taken */
  unsigned long out;        /* output period of the latest input */
  long sum;                 /* that period's samples summed */
  unsigned count;           /* and counted */
} decimate;

/* Starts d for input at rate (8000 or more). */
void decimate_init(decimate *d, unsigned long rate);

/* Takes one input sample; when it begins a new period, the previous one's
 * mean goes to *y and its sum to *sum (either may be NULL).
 * @return 1 when *y was set, else 0 */
int decimate_sample(decimate *d, int16_t x, int16_t *y, long *sum);

#endif
