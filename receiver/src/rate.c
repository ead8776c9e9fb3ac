/* Samples at any rate brought to 8 kHz. Above it: the input, held over its
 * sample period, integrated three times (exactly: the integrals are
 * polynomials within each period), read at the output instants and
 * differenced there three times over one output period: the input under a
 * box of 125 us taken three times (sinc^3: -1.8 dB at 1633 Hz, a tone that
 * would alias into 697..1633 Hz 37 dB down or more). Above 96 kHz groups
 * of input samples are averaged first. Below 8 kHz: each output the latest
 * input. */
#include "tonetab/keypad.h"


void keypad_rate_init(keypad_rate *d, uint32_t rate) {
  unsigned i;
  if (rate < 4000u) rate = 4000u;
  if (rate > 384000u) rate = 384000u;
  d->group = (rate + 95999u) / 96000u;
  d->rate = rate / d->group;
  {
    /* Output instants fall exactly on multiples of 1/fraction of an input
     * period; the sums' differences reach 6 * (rate / g)^3 * 2^15 (g the
     * gcd), kept under 2^62. */
    uint32_t a = KEYPAD_RATE, b = d->rate;
    uint64_t span;
    while (b != 0u) {
      const uint32_t t = a % b;
      a = b;
      b = t;
    }
    d->fraction = KEYPAD_RATE / a;
    span = (uint64_t)(d->rate / a);
    span = 6u * span * span * span;
    d->shift = 0;
    while (d->shift < 15u && span > (UINT64_C(1) << (62 - 15 + d->shift))) ++d->shift;
  }
  d->grouped = 0;
  d->group_sum = 0;
  d->phase = 0;
  for (i = 0; i < 3u; ++i) {
    d->sum[i] = 0;
    d->at[i] = 0;
  }
  d->outputs = 0;
}

unsigned keypad_rate_sample(keypad_rate *d, int16_t in, int16_t out[2]) {
  unsigned n = 0;
  if (d->rate == KEYPAD_RATE) {
    out[0] = in;
    return 1;
  }
  if (d->rate < KEYPAD_RATE) {
    /* phase: rate * outputs given - 8000 * inputs taken before this one.
     * Every output instant within this input's period. */
    while (d->phase < KEYPAD_RATE) {
      out[n++] = in;
      d->phase += d->rate;
    }
    d->phase -= KEYPAD_RATE;
    return n;
  } else {
    int64_t x;
    uint64_t a1, b2;
    if (d->group > 1u) {
      d->group_sum += in;
      if (++d->grouped < d->group) return 0;
      x = d->group_sum / (int32_t)d->group;
      d->grouped = 0;
      d->group_sum = 0;
    } else {
      x = in;
    }
    x /= (int64_t)1 << d->shift;
    a1 = d->sum[0];
    b2 = d->sum[1];
    d->phase += KEYPAD_RATE;
    if (d->phase >= d->rate) {
      /* The output instant lies within this input, q / F of the way
       * through it (exactly; F = fraction): 6 F^3 times the triple
       * integral there. */
      const uint64_t f = d->fraction;
      const uint64_t q = (uint64_t)(KEYPAD_RATE - (d->phase - d->rate)) / (KEYPAD_RATE / d->fraction);
      const uint64_t now = f * f * f * d->sum[2] + 3u * q * f * f * b2 + 3u * q * q * f * a1 + q * q * q * (uint64_t)x;
      d->phase -= d->rate;
      if (d->outputs >= 3u) {
        /* The third difference: 6 F^3 period^3 times the output (period =
         * rate / 8000 input periods), that is 6 (rate / g)^3. */
        const int64_t span = (int64_t)(d->rate / (KEYPAD_RATE / d->fraction));
        int64_t v = (int64_t)(now - 3u * d->at[2] + 3u * d->at[1] - d->at[0]);
        v = v / (6 * span * span) * ((int64_t)1 << d->shift) / span;
        out[n++] = (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
      } else {
        ++d->outputs;
      }
      d->at[0] = d->at[1];
      d->at[1] = d->at[2];
      d->at[2] = now;
    }
    /* The integrals at this input's end: A1 += x, 2 A2 += 2 A1 + x,
     * 6 A3 += 3 (2 A2) + 3 A1 + x. */
    d->sum[2] += 3u * b2 + 3u * a1 + (uint64_t)x;
    d->sum[1] += 2u * a1 + (uint64_t)x;
    d->sum[0] += (uint64_t)x;
    return n;
  }
}
