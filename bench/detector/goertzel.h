/* The Goertzel baselines the detector is measured against: the best plain
 * C of each kind, each free of overflow over the inputs it states.
 *
 * The tones: the keypad's 8 at 8 kHz, coefficients 2 cos(2 pi f / fs) in
 * Q14. The recurrence s0 = x + coef * s1 / 2^14 - s2 (the product shifted
 * down, rounding towards minus infinity) over n samples, then the power
 * from the last two states.
 *
 * Ranges: over 512 samples a state grows at most to max|x| times
 * sum |sin(m w) / sin w| (m = 1..512), 626 at 697 Hz, the most resonant of
 * the 8; coef * s1 must fit the product's type. Hence
 *   - 32-bit state and product: |x| <= GOERTZEL_INPUT_MAX (100);
 *   - 16-bit state, 32-bit product (AVR): |x| <= GOERTZEL16_INPUT_MAX (48);
 *   - float: any int16 input (no overflow; rounding is float's).
 * goertzel_check.c holds each to goertzel_reference() at those edges. */
#ifndef TONETAB_BENCH_GOERTZEL_H
#define TONETAB_BENCH_GOERTZEL_H

#include <stdint.h>

#define GOERTZEL_TONES 8
#define GOERTZEL_INPUT_MAX 100
#define GOERTZEL16_INPUT_MAX 48

/* 697, 770, 852, 941, 1209, 1336, 1477, 1633 Hz at 8 kHz, Q14. */
extern const int32_t goertzel_coefs[GOERTZEL_TONES];
/* The same as floats (2 cos w). */
extern const float goertzel_coefs_float[GOERTZEL_TONES];

/* The plain recurrence in 64-bit arithmetic, the reference: the states
 * after n samples in s[0] (last) and s[1] (the one before). */
void goertzel_reference(const int16_t *x, int n, int32_t coef, int64_t s[2]);

/* x of the int16 variants lies at a multiple of 4 bytes. */

/* One tone over n samples (n a multiple of 4), unrolled by four, the states
 * swapping roles; s as goertzel_reference's, updated in place.
 * @param x  |x| <= GOERTZEL_INPUT_MAX */
void goertzel_q14(const int16_t *x, int n, int32_t coef, int32_t s[2]);

/* goertzel_q14 by hand (goertzel_armv6m.S: n a multiple of 4;
 * goertzel_armv7em.S: of 8), on the cores that have it. */
void goertzel_q14_asm(const int16_t *x, int n, int32_t coef, int32_t s[2]);

/* Eight tones per sample, four samples per visit of a tone's state: s[k] is
 * tone k's, as goertzel_q14's. n a multiple of 4, |x| <= GOERTZEL_INPUT_MAX. */
void goertzel8_q14(const int16_t *x, int n, const int32_t coef[GOERTZEL_TONES], int32_t s[GOERTZEL_TONES][2]);

/* 16-bit state (the AVR's baseline), n even, |x| <= GOERTZEL16_INPUT_MAX. */
void goertzel16(const int8_t *x, int n, int16_t coef, int16_t s[2]);

/* Float state, float input (M4F), four samples a pass, n a multiple of 4. */
void goertzel_float(const float *x, int n, float coef, float s[2]);

/* Float state, int16 input, eight tones per sample, four samples per visit
 * of a state, n a multiple of 4. */
void goertzel8_float(const int16_t *x, int n, const float coef[GOERTZEL_TONES], float s[GOERTZEL_TONES][2]);

/* P = s0^2 + s1^2 - coef s0 s1 / 2^14 of a window's last states, in 64 bits. */
int64_t goertzel_power(const int32_t s[2], int32_t coef);

#endif
