/* What the detector costs on an emulated Cortex-M, in instructions (qemu
 * -icount shift=0 with SysTick, calibrated on a loop of known length):
 * per input bit per table, bit by bit, by bytes and by 32-bit words, and per
 * 512-bit window of a bank of 8 tables; beside it a Goertzel detector of one
 * tone over the same 512 samples (16-bit, Q15 coefficient). */
#include <stdint.h>

#include "arm.h"
#include "out_number.h"
#include "tonetab/detector.h"

#define SAMPLES 512
#define BANK 8

/* Eight tables of any content: the cost does not depend on it. */
static unsigned char tables[BANK][128];
static const unsigned char *bank_tables[BANK];
static tonetab_counts counts[BANK];
static int16_t samples[SAMPLES];
static uint32_t words[SAMPLES / 32];
static uint8_t bytes[SAMPLES / 8];
static volatile uint32_t sink;


/* n thousandths as a decimal number. */
static void out_milli(uint32_t n) {
  out_number(arm_out, n / 1000u);
  arm_out(".");
  arm_out(n % 1000u < 100u ? (n % 1000u < 10u ? "00" : "0") : "");
  out_number(arm_out, n % 1000u);
}

/* 2 * n instructions exactly. */
static void __attribute__((noinline)) known_loop(uint32_t n) {
  __asm__ volatile(".syntax unified\n1: subs %0, %0, #1\n bne 1b" : "+l"(n) : : "cc");
}

static uint32_t ticks_per_kiloinstr;

static uint32_t instructions(uint32_t ticks) { return (uint32_t)(((uint64_t)ticks * 1000u) / ticks_per_kiloinstr); }

/* The Goertzel recurrence over the samples for the coefficient
 * 2 cos(2 pi f / fs) in Q14 (Q15 halved so that it fits 16 bits); its
 * power. */
static uint32_t __attribute__((noinline)) goertzel(const int16_t *x, int n, int16_t coef) {
  int32_t s1 = 0, s2 = 0;
  int i;
  for (i = 0; i < n; ++i) {
    const int32_t s0 = x[i] + (int32_t)(((int32_t)coef * s1) >> 14) - s2;
    s2 = s1;
    s1 = s0;
  }
  s1 >>= 8;
  s2 >>= 8;
  return (uint32_t)(s1 * s1 + s2 * s2 - (int32_t)(((int32_t)coef * s1) >> 14) * s2);
}

int main(void) {
  uint32_t t0, t, i;
  int k;
  tonetab_bank bank;
  tonetab_detector one;
  /* A tone of 1/16 of the sampling rate from a rotation in Q15, its signs
   * packed as the detector's input. */
  int32_t c = 32767, s = 0;
  for (k = 0; k < SAMPLES; ++k) {
    const int32_t cn = (c * 30274 - s * 12540) >> 15, sn = (s * 30274 + c * 12540) >> 15;
    c = cn;
    s = sn;
    samples[k] = (int16_t)(s >> 1);
    if (s > 0) {
      words[k / 32] |= 1u << (31 - k % 32);
      bytes[k / 8] = (uint8_t)(bytes[k / 8] | (1u << (7 - k % 8)));
    }
  }
  for (k = 0; k < BANK; ++k) {
    for (i = 0; i < 128; ++i) tables[k][i] = (unsigned char)(i * 37u + (unsigned)k * 11u);
    bank_tables[k] = tables[k];
  }

  arm_ticks_start();
  t0 = arm_ticks();
  known_loop(50000);
  t = arm_ticks() - t0;
  ticks_per_kiloinstr = (uint32_t)(((uint64_t)t * 1000u) / 100000u);
  arm_out("calibration: ");
  out_number(arm_out, t);
  arm_out(" ticks for 100000 instructions\n");
  if (ticks_per_kiloinstr == 0) {
    arm_out("SysTick does not count\n");
    return 1;
  }

  /* A bank of 8, one window by 32-bit words. */
  tonetab_bank_init(&bank, bank_tables, BANK, counts, 512u);
  t0 = arm_ticks();
  for (i = 0; i < SAMPLES / 32; ++i) tonetab_bank_word(&bank, words[i]);
  {
    tonetab_best best;
    tonetab_bank_strongest(&bank, 1000u, &best);
    sink = best.power;
  }
  t = instructions(arm_ticks() - t0);
  arm_out("bank of 8, by words: ");
  out_number(arm_out, t);
  arm_out(" instructions per 512-bit window, ");
  out_milli(t * 1000u / (SAMPLES * BANK));
  arm_out(" per bit per table\n");

  tonetab_bank_init(&bank, bank_tables, BANK, counts, 512u);
  t0 = arm_ticks();
  for (i = 0; i < SAMPLES / 8; ++i) tonetab_bank_byte(&bank, bytes[i]);
  t = instructions(arm_ticks() - t0);
  arm_out("bank of 8, by bytes: ");
  out_number(arm_out, t);
  arm_out(" instructions per window, ");
  out_milli(t * 1000u / (SAMPLES * BANK));
  arm_out(" per bit per table\n");

  tonetab_detector_init(&one, tables[0], 512u);
  t0 = arm_ticks();
  for (k = 0; k < SAMPLES; ++k) tonetab_detector_bit(&one, (unsigned)(bytes[k / 8] >> (7 - k % 8)));
  t = instructions(arm_ticks() - t0);
  sink = tonetab_detector_power(&one);
  arm_out("one table, bit by bit: ");
  out_milli(t * 1000u / SAMPLES);
  arm_out(" instructions per bit (input unpacking included)\n");

  t0 = arm_ticks();
  for (k = 0; k < BANK; ++k) sink = goertzel(samples, SAMPLES, (int16_t)(30274 >> 0));
  t = instructions(arm_ticks() - t0);
  arm_out("Goertzel, 8 tones: ");
  out_number(arm_out, t);
  arm_out(" instructions per 512-sample window, ");
  out_milli(t * 1000u / (SAMPLES * BANK));
  arm_out(" per sample per tone\n");
  return 0;
}
