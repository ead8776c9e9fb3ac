/* talkoff_check MOST LIST: the keypad receiver over recorded speech and
 * music, where every digit is false. LIST names one mono PCM WAV file a
 * line. Prints each file that gave digits, then the digits a minute with
 * the 99.9% upper bound of their Poisson rate; fails (status 1) when that
 * bound is over MOST a minute, or a file cannot be read (status 2). */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tonetab/keypad.h"
#include "wav.h"

static keypad_receiver receiver;
static unsigned long digits, samples;

static void take(void *context, int16_t s) {
  (void)context;
  ++samples;
  if (keypad_sample(&receiver, s)) ++digits;
}

/* P(X <= k) for X Poisson with mean m. */
static double poisson_cdf(unsigned long k, double m) {
  double term = exp(-m), sum = term;
  unsigned long i;
  for (i = 1; i <= k; ++i) {
    term *= m / (double)i;
    sum += term;
  }
  return sum;
}

/* The mean m at which P(X <= k) is 0.001: the rate's 99.9% upper bound. */
static double upper_bound(unsigned long k) {
  double lo = 0.0, hi = 20.0 + 4.0 * (double)k;
  int i;
  for (i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2.0;
    if (poisson_cdf(k, mid) > 0.001) lo = mid;
    else hi = mid;
  }
  return hi;
}

int main(int argc, char **argv) {
  char path[4096];
  FILE *list;
  double minutes = 0.0, most, bound;
  unsigned long files = 0;
  if (argc != 3) {
    fputs("usage: talkoff_check MOST LIST\n", stderr);
    return 2;
  }
  most = atof(argv[1]);
  list = fopen(argv[2], "r");
  if (!list) {
    fprintf(stderr, "talkoff_check: cannot open %s\n", argv[2]);
    return 2;
  }
  while (fgets(path, sizeof path, list)) {
    FILE *f;
    wav_format w;
    keypad_config config;
    const char *wrong;
    const unsigned long before = digits;
    char last;
    path[strcspn(path, "\r\n")] = '\0';
    if (!path[0]) continue;
    f = fopen(path, "rb");
    if (!f) {
      fprintf(stderr, "talkoff_check: cannot open %s\n", path);
      fclose(list);
      return 2;
    }
    wrong = wav_open(f, &w);
    if (!wrong) {
      keypad_defaults(&config);
      config.rate = (uint32_t)w.rate;
      keypad_init(&receiver, &config);
      samples = 0;
      wrong = wav_samples(f, &w, take, NULL);
      last = keypad_end(&receiver);
      if (last) ++digits;
      minutes += (double)samples / (double)w.rate / 60.0;
    }
    fclose(f);
    if (wrong) {
      fprintf(stderr, "talkoff_check: cannot read %s: %s\n", path, wrong);
      fclose(list);
      return 2;
    }
    ++files;
    if (digits > before) printf("%s: %lu digits\n", path, digits - before);
  }
  fclose(list);
  if (minutes <= 0.0) {
    fputs("talkoff_check: no samples\n", stderr);
    return 2;
  }
  bound = upper_bound(digits) / minutes;
  printf("%lu files, %.1f minutes: %lu false digits, %.2f a minute (99.9%% upper bound %.2f, at most %.2f)\n", files,
         minutes, digits, (double)digits / minutes, bound, most);
  return bound <= most ? 0 : 1;
}
