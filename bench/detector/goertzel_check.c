/* The Goertzel baselines against the 64-bit reference at the edges of the
 * inputs each states (goertzel.h): for every tone, the input that drives the
 * last state furthest (the sign of each sample's weight in it, times the
 * largest input) and its negation, a full-scale constant and an alternating
 * one, and the tone itself. The integer variants must equal the reference
 * bit for bit, and the reference's largest state times the coefficient must
 * fit the product's type: no overflow there. The float variants must stay
 * within 1e-4 of the largest state. Built with signed overflow trapping. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "goertzel.h"

#define N 512
#define KINDS 5

static void input_of(int kind, int tone, int amplitude, int16_t x[N]) {
  const double w = acos(goertzel_coefs_float[tone] / 2.0);
  int k;
  for (k = 0; k < N; ++k) {
    const double weight = sin((N - k) * w); /* sample k's share of the last state */
    double v;
    switch (kind) {
      case 0: v = weight >= 0 ? amplitude : -amplitude; break;
      case 1: v = weight >= 0 ? -amplitude : amplitude; break;
      case 2: v = amplitude; break;
      case 3: v = (k & 1) ? -amplitude : amplitude; break;
      default: v = floor(amplitude * sin(k * w) + 0.5); break;
    }
    x[k] = (int16_t)v;
  }
}

/* The reference's largest |state| over the window. */
static int64_t largest_state(const int16_t x[N], int32_t coef) {
  int64_t s[2] = {0, 0}, most = 0;
  int k;
  for (k = 0; k < N; ++k) {
    goertzel_reference(x + k, 1, coef, s);
    if (llabs(s[0]) > most) most = llabs(s[0]);
  }
  return most;
}

int main(void) {
  int tone, kind, k, wrong = 0, checked = 0;
  for (tone = 0; tone < GOERTZEL_TONES; ++tone) {
    const int32_t coef = goertzel_coefs[tone];
    for (kind = 0; kind < KINDS; ++kind) {
      static int16_t x[N] __attribute__((aligned(4)));
      static int8_t x8[N];
      static float xf[N];
      int64_t ref[2] = {0, 0};
      int32_t s[2] = {0, 0}, s8[GOERTZEL_TONES][2] = {{0}};
      int16_t s16[2] = {0, 0};
      float f[2] = {0, 0}, f8[GOERTZEL_TONES][2] = {{0}};
      double dref[2] = {0, 0}, most;
      /* 32-bit state, one tone and eight. */
      input_of(kind, tone, GOERTZEL_INPUT_MAX, x);
      goertzel_reference(x, N, coef, ref);
      goertzel_q14(x, N, coef, s);
      goertzel8_q14(x, N, goertzel_coefs, s8);
      if (largest_state(x, coef) * (int64_t)coef >= ((int64_t)1 << 31)) ++wrong;
      if (s[0] != ref[0] || s[1] != ref[1] || s8[tone][0] != ref[0] || s8[tone][1] != ref[1]) ++wrong;
      /* 16-bit state. */
      input_of(kind, tone, GOERTZEL16_INPUT_MAX, x);
      for (k = 0; k < N; ++k) x8[k] = (int8_t)x[k];
      ref[0] = ref[1] = 0;
      goertzel_reference(x, N, coef, ref);
      goertzel16(x8, N, (int16_t)coef, s16);
      if (largest_state(x, coef) > 32767) ++wrong;
      if (s16[0] != ref[0] || s16[1] != ref[1]) ++wrong;
      /* Float at full 16-bit scale, against double. */
      input_of(kind, tone, 32767, x);
      for (k = 0; k < N; ++k) {
        const double d0 = x[k] + goertzel_coefs_float[tone] * dref[0] - dref[1];
        dref[1] = dref[0];
        dref[0] = d0;
        xf[k] = (float)x[k];
      }
      goertzel_float(xf, N, goertzel_coefs_float[tone], f);
      goertzel8_float(x, N, goertzel_coefs_float, f8);
      most = 32767.0 * 700.0;
      if (!(fabs(f[0] - dref[0]) <= 1e-4 * most && fabs(f[1] - dref[1]) <= 1e-4 * most)) ++wrong;
      if (!(fabs(f8[tone][0] - dref[0]) <= 1e-4 * most && fabs(f8[tone][1] - dref[1]) <= 1e-4 * most)) ++wrong;
      checked += 6;
    }
  }
  printf("Goertzel baselines: %d checks, %d wrong\n", checked, wrong);
  return wrong == 0 ? 0 : 1;
}
