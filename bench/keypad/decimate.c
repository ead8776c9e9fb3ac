/* The box filter to 8 kHz. */
#include "decimate.h"

void decimate_init(decimate *d, unsigned long rate) {
  d->rate = rate;
  d->in = 0;
  d->out = 0;
  d->sum = 0;
  d->count = 0;
}

int decimate_sample(decimate *d, int16_t x, int16_t *y, long *sum) {
  const unsigned long to = (unsigned long)((d->in * 8000u) / d->rate);
  int ready = 0;
  if (to != d->out && d->count > 0) {
    /* The mean, rounded to the nearest (halves away from zero). */
    const long half = (long)d->count / 2;
    const long mean = (d->sum >= 0 ? d->sum + half : d->sum - half) / (long)d->count;
    if (y) *y = (int16_t)mean;
    if (sum) *sum = d->sum;
    d->sum = 0;
    d->count = 0;
    ready = 1;
  }
  d->out = to;
  d->sum += x;
  ++d->count;
  ++d->in;
  return ready;
}
