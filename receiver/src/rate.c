/* Samples at any rate brought to 8 kHz: above it a box filter of the third
 * order (three running sums at the input rate, read at the output instants
 * and differenced there), below it each output the latest input. */
#include "tonetab/keypad.h"

void keypad_rate_init(keypad_rate *d, uint32_t rate) {
  unsigned i;
  if (rate < 4000u) rate = 4000u;
  if (rate > 384000u) rate = 384000u;
  d->rate = rate;
  d->phase = 0;
  for (i = 0; i < 3u; ++i) {
    d->sum[i] = 0;
    d->at[i] = 0;
  }
  d->outputs = 0;
  d->last = 0;
}

/* The triple sum at an output instant between the previous input and this
 * one, scaled by 8000: the previous triple sum plus the share `part`
 * (0..7999 of 8000) of this input's step, the double sum. */
static uint64_t triple_at(const keypad_rate *d, uint64_t before, uint32_t part) {
  return before * 8000u + (uint64_t)part * d->sum[1];
}

unsigned keypad_rate_sample(keypad_rate *d, int16_t in, int16_t out[2]) {
  unsigned n = 0;
  if (d->rate == KEYPAD_RATE) {
    out[0] = in;
    return 1;
  }
  if (d->rate < KEYPAD_RATE) {
    /* Every output instant that falls within this input's period. */
    /* phase: rate * outputs given - 8000 * inputs taken before this one. */
    d->last = in;
    while (d->phase < KEYPAD_RATE) {
      out[n++] = in;
      d->phase += d->rate;
    }
    d->phase -= KEYPAD_RATE;
    return n;
  } else {
    /* Input k covers [k, k+1) input periods; output j sits at j * rate /
     * 8000 of them. phase: 8000 * inputs taken - rate * outputs given. */
    const uint64_t before = d->sum[2];
    d->sum[0] += (uint64_t)(int64_t)in;
    d->sum[1] += d->sum[0];
    d->sum[2] += d->sum[1];
    d->phase += KEYPAD_RATE;
    if (d->phase >= d->rate) {
      /* The output instant lies within this input, (8000 - (phase - rate))
       * / 8000 of the way through it. */
      const uint32_t part = KEYPAD_RATE - (d->phase - d->rate);
      const uint64_t now = triple_at(d, before, part);
      d->phase -= d->rate;
      if (d->outputs >= 3u) {
        /* The third difference over one output period: the input under a
         * box of that period taken three times, times 8000 * period^3. */
        int64_t v = (int64_t)(now - 3u * d->at[2] + 3u * d->at[1] - d->at[0]);
        unsigned i;
        for (i = 0; i < 3u; ++i) v = v * (int64_t)KEYPAD_RATE / (int64_t)d->rate;
        v /= (int64_t)KEYPAD_RATE;
        out[n++] = (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
      } else {
        ++d->outputs;
      }
      d->at[0] = d->at[1];
      d->at[1] = d->at[2];
      d->at[2] = now;
    }
    return n;
  }
}
