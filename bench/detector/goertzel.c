/* The Goertzel baselines (goertzel.h), built at -O3 with multiply-adds
 * fused where GCC builds them: the best plain C of each. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3", "fp-contract=fast")
#endif
#include "goertzel.h"

/* Two samples in one aligned 32-bit load where GCC knows the byte order
 * (Thumb-1 has no offset form of the 16-bit signed load). */
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
typedef uint32_t __attribute__((may_alias, aligned(4))) sample_pair;
/* The word's low half is the earlier sample on a little-endian core: the int16_t cast restores its
   sign, and the signed shift brings down the later one with its own. 0xFFFE0003 gives x0 = 3 and
   x1 = -2. */
#define PAIR(x, x0, x1)                                      \
  do {                                                       \
    const uint32_t w_ = *(const sample_pair *)(const void *)(x); \
    x0 = (int32_t)(int16_t)w_;                               \
    x1 = (int32_t)w_ >> 16;                                  \
  } while (0)
#else
#define PAIR(x, x0, x1) \
  do {                  \
    x0 = (x)[0];        \
    x1 = (x)[1];        \
  } while (0)
#endif

const int32_t goertzel_coefs[GOERTZEL_TONES] = {27980, 26956, 25701, 24219, 19073, 16325, 13085, 9315};
/* Index k is the same tone in both tables: 27980 / 16384 = 1.70776 beside 1.7077378. */
const float goertzel_coefs_float[GOERTZEL_TONES] = {1.7077378f, 1.6452810f, 1.5686870f, 1.4782046f,
                                                    1.1641040f, 0.9963702f, 0.7986184f, 0.5685327f};

/* Starts from the states in s and leaves the new ones there, so a window may be fed in pieces;
   zero both before a new window. */
void goertzel_reference(const int16_t *x, int n, int32_t coef, int64_t s[2]) {
  int64_t s1 = s[0], s2 = s[1];
  int i;
  for (i = 0; i < n; ++i) {
    const int64_t s0 = x[i] + ((coef * s1) >> 14) - s2;
    s2 = s1;
    s1 = s0;
  }
  s[0] = s1;
  s[1] = s2;
}

void goertzel_q14(const int16_t *x, int n, int32_t coef, int32_t s[2]) {
  int32_t a = s[0], b = s[1];
  const int16_t *end = x + n;
  /* The test is for equality, so an n that is no multiple of 4 would step past end. */
  while (x != end) {
    int32_t x0, x1, x2, x3;
    PAIR(x, x0, x1);
    PAIR(x + 2, x2, x3);
    /* b, the older state, is overwritten by the new one, so no copying is needed; the next line
       does the same to a. From zero states with coef 27980 and samples 100, 100: b = 100, then a =
       100 + 170 - 0 = 270. An even number of steps leaves the last state in a. */
    b = x0 + ((coef * a) >> 14) - b;
    a = x1 + ((coef * b) >> 14) - a;
    b = x2 + ((coef * a) >> 14) - b;
    a = x3 + ((coef * b) >> 14) - a;
    x += 4;
  }
  s[0] = a;
  s[1] = b;
}

void goertzel8_q14(const int16_t *x, int n, const int32_t coef[GOERTZEL_TONES], int32_t s[GOERTZEL_TONES][2]) {
  const int16_t *end = x + n;
  for (; x != end; x += 4) {
    int32_t x0, x1, x2, x3;
    int k;
    PAIR(x, x0, x1);
    PAIR(x + 2, x2, x3);
    /* The tones share only the samples, so each state is loaded and stored once per four samples. */
    for (k = 0; k < GOERTZEL_TONES; ++k) {
      const int32_t c = coef[k];
      int32_t a = s[k][0], b = s[k][1];
      b = x0 + ((c * a) >> 14) - b;
      a = x1 + ((c * b) >> 14) - a;
      b = x2 + ((c * a) >> 14) - b;
      a = x3 + ((c * b) >> 14) - a;
      s[k][0] = a;
      s[k][1] = b;
    }
  }
}

void goertzel16(const int8_t *x, int n, int16_t coef, int16_t s[2]) {
  int16_t a = s[0], b = s[1];
  const int8_t *end = x + n;
  while (x != end) {
    /* coef * s1 / 2^14 may pass 16 bits on its way; the new state does not. */
    b = (int16_t)((int32_t)x[0] + (((int32_t)coef * a) >> 14) - b);
    /* Needs the b just computed; the int32_t cast keeps the product whole where int has 16 bits. */
    a = (int16_t)((int32_t)x[1] + (((int32_t)coef * b) >> 14) - a);
    x += 2;
  }
  s[0] = a;
  s[1] = b;
}

void goertzel_float(const float *x, int n, float coef, float s[2]) {
  float a = s[0], b = s[1];
  const float *end = x + n;
  while (x != end) {
    b = x[0] + coef * a - b;
    a = x[1] + coef * b - a;
    b = x[2] + coef * a - b;
    a = x[3] + coef * b - a;
    x += 4;
  }
  s[0] = a;
  s[1] = b;
}

void goertzel8_float(const int16_t *x, int n, const float coef[GOERTZEL_TONES], float s[GOERTZEL_TONES][2]) {
  const int16_t *end = x + n;
  for (; x != end; x += 4) {
    /* Converted once here for all eight tones. */
    const float x0 = (float)x[0], x1 = (float)x[1], x2 = (float)x[2], x3 = (float)x[3];
    int k;
    for (k = 0; k < GOERTZEL_TONES; ++k) {
      const float c = coef[k];
      float a = s[k][0], b = s[k][1];
      b = x0 + c * a - b;
      a = x1 + c * b - a;
      b = x2 + c * a - b;
      a = x3 + c * b - a;
      s[k][0] = a;
      s[k][1] = b;
    }
  }
}

int64_t goertzel_power(const int32_t s[2], int32_t coef) {
  const int64_t a = s[0], b = s[1];
  /* The 64-bit a widens the whole product before its single shift: states 270 and 100 with coef
     27980 give 72900 + 10000 - 46109 = 36791. */
  return a * a + b * b - ((coef * a * b) >> 14);
}
