/* The Goertzel baseline (bench/keypad/goertzel_rx.c, included for its
 * filters): its 32-bit recurrence equals a 64-bit one on the inputs that
 * drive each filter hardest (a full-scale square wave at the filter's own
 * frequency, full-scale sines, both extremes held), so it does not overflow;
 * and it hears clean keys at 8 kHz (and through the benchmark's box filter
 * at 48 kHz) as keyed. Prints each failure; status 1 if any. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../../bench/keypad/goertzel_rx.c"
#include "decimate.h"
#include "synth.h"

#define PI 3.14159265358979323846

static int failed;

/* The recurrence in 64 bits, shifts as floor divisions like the 32-bit
 * arithmetic shifts. */
static int64_t wide(const int16_t *x, int32_t c, int64_t *s2_out) {
  int64_t s1 = 0, s2 = 0;
  unsigned k;
  for (k = 0; k < GOERTZEL_RX_BLOCK; ++k) {
    const int64_t p = (int64_t)c * s1;
    const int64_t s0 = x[k] + (p >= 0 ? p / 1024 : -((-p + 1023) / 1024)) - s2;
    s2 = s1;
    s1 = s0;
  }
  *s2_out = s2;
  return s1;
}

static void in_range(void) {
  int16_t x[GOERTZEL_RX_BLOCK];
  int f, kind;
  int64_t most = 0;
  for (f = 0; f < 16; ++f) {
    const int32_t c = f < 8 ? coef[f] : coef2[f - 8];
    const double w = acos(c / 2048.0);
    for (kind = 0; kind < 4; ++kind) {
      unsigned k;
      int64_t w1, w2;
      for (k = 0; k < GOERTZEL_RX_BLOCK; ++k) {
        const double v = kind < 2 ? cos(w * k) : sin(w * k);
        /* Square waves at the filter's frequency, then sines, of the
         * 12-bit extremes (-2048, 2048). */
        x[k] = (int16_t)(kind % 2 == 0 ? (v >= 0 ? 2048 : -2048) : lrint(2048 * v));
      }
      w1 = wide(x, c, &w2);
      {
        const int64_t p = (int64_t)c * w1, q = p >= 0 ? p / 1024 : -((-p + 1023) / 1024);
        const int64_t e = w1 * w1 + w2 * w2 - q * w2;
        const uint64_t got = energy_at(x, c);
        if (got != (uint64_t)(e > 0 ? e : 0)) {
          printf("FAILED: filter %d, input %d: energy %llu, in 64 bits %lld\n", f, kind, (unsigned long long)got,
                 (long long)e);
          failed = 1;
        }
      }
      if (llabs(w1) > most) most = llabs(w1);
      if (llabs((long long)c * w1) >= 2147483648LL) {
        printf("FAILED: filter %d, input %d: the product %lld leaves 32 bits\n", f, kind, (long long)c * w1);
        failed = 1;
      }
    }
  }
  printf("the filters' largest state: %lld (the bound: 2^20)\n", (long long)most);
}

static goertzel_rx rx;
static decimate down;

static void hears(unsigned rate) {
  static keysynth s;
  static int16_t buffer[48000 * 4];
  static char keyed[32], heard[64];
  keysynth_config c;
  size_t n, i, m = 0;
  keysynth_defaults(&c, rate);
  if (rate != 8000u) c.source_rate = 8000;
  c.digits = keysynth_keys;
  c.keys = 16;
  c.twist_db[0] = -4;
  c.twist_db[1] = 4;
  keysynth_start(&s, &c, 5, keyed, sizeof keyed);
  n = keysynth_next(&s, buffer, sizeof buffer / sizeof buffer[0]);
  goertzel_rx_init(&rx);
  decimate_init(&down, rate);
  for (i = 0; i < n; ++i) {
    int16_t y = buffer[i];
    char d;
    if (rate != 8000u && !decimate_sample(&down, buffer[i], &y, NULL)) continue;
    d = goertzel_rx_sample(&rx, y);
    if (d && m + 1 < sizeof heard) heard[m++] = d;
  }
  heard[m] = 0;
  if (strcmp(heard, keyed) != 0) {
    printf("FAILED: at %u Hz keyed %s, heard %s\n", rate, keyed, heard);
    failed = 1;
  }
}

int main(void) {
  in_range();
  hears(8000);
  hears(48000);
  if (!failed) puts("the Goertzel baseline stays in range and hears clean keys");
  return failed;
}
