/* What the detector costs on an emulated Cortex-M, in instructions (qemu
 * -icount with SysTick, calibrated on a loop of known length): per input bit
 * per table of a bank of 8 over one 512-bit window by words, by bytes, and
 * one table bit by bit; beside it the Goertzel baselines (goertzel.h) per
 * sample per tone over the same 512 samples, checked there against the
 * 64-bit reference, and the ratios. */
#include <stdint.h>

#include "arm.h"
#include "goertzel.h"
#include "out_number.h"
#include "tonetab/detector.h"

#define SAMPLES 512
#define BANK 8
#define HAND_GOERTZEL (defined(__ARM_ARCH_6M__) || defined(__ARM_ARCH_7EM__))

/* Eight tables of any content: the cost does not depend on it. */
static unsigned char tables[BANK][128] __attribute__((aligned(4)));
static const unsigned char *bank_tables[BANK * 8];
static tonetab_counts counts[BANK * 8];
static int16_t samples[SAMPLES] __attribute__((aligned(4)));
static float samples_float[SAMPLES];
static uint32_t words[SAMPLES / 32];
static uint8_t bytes[SAMPLES / 8];
static volatile uint32_t sink;

/* 2 * n instructions exactly. */
static void __attribute__((noinline)) known_loop(uint32_t n) {
  __asm__ volatile(".syntax unified\n1: subs %0, %0, #1\n bne 1b" : "+l"(n) : : "cc");
}

static uint32_t ticks_per_kiloinstr, t0;

static void start(void) { t0 = arm_ticks(); }
/* Instructions since start(), in thousandths per unit of `units`. */
static uint32_t per_unit_milli(uint32_t units) {
  const uint32_t ticks = arm_ticks() - t0;
  const uint32_t instr = (uint32_t)(((uint64_t)ticks * 1000u) / ticks_per_kiloinstr);
  return (uint32_t)(((uint64_t)instr * 1000u) / units);
}

static uint32_t bank_milli;

static void line(const char *what, uint32_t milli, const char *unit) {
  arm_out(what);
  arm_out(": ");
  out_milli(arm_out, milli);
  arm_out(unit);
  if (bank_milli != 0 && milli != bank_milli) {
    arm_out(", ");
    out_milli(arm_out, (uint32_t)(((uint64_t)milli * 1000u) / bank_milli));
    arm_out("x the bank by words");
  }
  arm_out("\n");
}

static int goertzels_agree(void) {
  int k, wrong = 0;
  static int32_t s8[GOERTZEL_TONES][2];
  int32_t s[2];
  int64_t ref[2];
  goertzel8_q14(samples, SAMPLES, goertzel_coefs, s8);
  for (k = 0; k < GOERTZEL_TONES; ++k) {
    s[0] = s[1] = 0;
    ref[0] = ref[1] = 0;
    goertzel_q14(samples, SAMPLES, goertzel_coefs[k], s);
    goertzel_reference(samples, SAMPLES, goertzel_coefs[k], ref);
    if (s[0] != ref[0] || s[1] != ref[1] || s8[k][0] != ref[0] || s8[k][1] != ref[1]) ++wrong;
#if HAND_GOERTZEL
    s[0] = s[1] = 0;
    goertzel_q14_asm(samples, SAMPLES, goertzel_coefs[k], s);
    if (s[0] != ref[0] || s[1] != ref[1]) ++wrong;
#endif
  }
  return wrong == 0;
}

/* The same at the edges of their input (goertzel.h): for each tone, the
 * input of the largest magnitude that drives its last state furthest (each
 * sample's sign that of its weight in that state, from the reference's own
 * impulse response), and its negation. */
static int goertzel_edges_agree(void) {
  static int16_t x[SAMPLES] __attribute__((aligned(4)));
  static int64_t h[SAMPLES + 1];
  static int32_t s8[GOERTZEL_TONES][2];
  int k, sign, i, wrong = 0;
  for (k = 0; k < GOERTZEL_TONES; ++k) {
    const int32_t coef = goertzel_coefs[k];
    h[0] = 0;
    h[1] = (int64_t)1 << 20;
    for (i = 2; i <= SAMPLES; ++i) h[i] = ((coef * h[i - 1]) >> 14) - h[i - 2];
    for (sign = -1; sign <= 1; sign += 2) {
      int32_t s[2] = {0, 0};
      int64_t ref[2] = {0, 0};
      for (i = 0; i < SAMPLES; ++i)
        x[i] = (int16_t)(h[SAMPLES - i] >= 0 ? sign * GOERTZEL_INPUT_MAX : -sign * GOERTZEL_INPUT_MAX);
      goertzel_reference(x, SAMPLES, coef, ref);
      goertzel_q14(x, SAMPLES, coef, s);
      if (s[0] != ref[0] || s[1] != ref[1]) ++wrong;
      for (i = 0; i < GOERTZEL_TONES; ++i) s8[i][0] = s8[i][1] = 0;
      goertzel8_q14(x, SAMPLES, goertzel_coefs, s8);
      if (s8[k][0] != ref[0] || s8[k][1] != ref[1]) ++wrong;
#if HAND_GOERTZEL
      s[0] = s[1] = 0;
      goertzel_q14_asm(x, SAMPLES, coef, s);
      if (s[0] != ref[0] || s[1] != ref[1]) ++wrong;
#endif
    }
  }
  return wrong == 0;
}

int main(void) {
  uint32_t t, i;
  int k;
  tonetab_bank bank;
  tonetab_detector one;
  /* A tone of 1/16 of the sampling rate from a rotation in Q15, at the
   * Goertzels' largest input, its signs packed as the detector's input. */
  int32_t c = 32767, s = 0;
  for (k = 0; k < SAMPLES; ++k) {
    const int32_t cn = (c * 30274 - s * 12540) >> 15, sn = (s * 30274 + c * 12540) >> 15;
    c = cn;
    s = sn;
    samples[k] = (int16_t)((s * GOERTZEL_INPUT_MAX) / 32768);
    samples_float[k] = (float)samples[k];
    if (s > 0) {
      words[k / 32] |= 1u << (31 - k % 32);
      bytes[k / 8] = (uint8_t)(bytes[k / 8] | (1u << (7 - k % 8)));
    }
  }
  for (k = 0; k < BANK; ++k) {
    for (i = 0; i < 128; ++i) tables[k][i] = (unsigned char)(i * 37u + (unsigned)k * 11u);
  }
  for (k = 0; k < BANK * 8; ++k) bank_tables[k] = tables[k % BANK];

  arm_ticks_start();
  start();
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

  /* A bank of 8, one window by 32-bit words, and its strongest table. */
  tonetab_bank_init(&bank, bank_tables, BANK, counts, 512u);
  start();
  for (i = 0; i < SAMPLES / 32; ++i) tonetab_bank_word(&bank, words[i]);
  {
    tonetab_best best;
    tonetab_bank_strongest(&bank, 1000u, &best);
    sink = best.power;
  }
  t = per_unit_milli(SAMPLES * BANK);
  line("bank of 8, by words", t, " instructions per bit per table");
  bank_milli = t;
  start();
  {
    tonetab_best best;
    tonetab_bank_strongest(&bank, 1000u, &best);
    sink = best.power;
  }
  arm_out("  of which the strongest table's search: ");
  out_number(arm_out, per_unit_milli(1u) / 1000u);
  arm_out(" instructions per window\n");

  /* The floor of this loop: a bank of 64, where the calls' own cost and the
   * strongest table's search fade. */
  tonetab_bank_init(&bank, bank_tables, BANK * 8, counts, 512u);
  start();
  for (i = 0; i < SAMPLES / 32; ++i) tonetab_bank_word(&bank, words[i]);
  line("bank of 64, by words (the per-table floor)", per_unit_milli(SAMPLES * BANK * 8), " per bit per table");

  tonetab_bank_init(&bank, bank_tables, BANK, counts, 512u);
  start();
  for (i = 0; i < SAMPLES / 8; ++i) tonetab_bank_byte(&bank, bytes[i]);
  line("bank of 8, by bytes", per_unit_milli(SAMPLES * BANK), " per bit per table");

  tonetab_detector_init(&one, tables[0], 512u);
  start();
  for (k = 0; k < SAMPLES; ++k) tonetab_detector_bit(&one, (unsigned)(bytes[k / 8] >> (7 - k % 8)));
  t = per_unit_milli(SAMPLES);
  sink = tonetab_detector_power(&one);
  line("one table, bit by bit (input unpacking included)", t, " per bit");

  /* The Goertzels: 8 tones, per sample per tone, the power included. */
  start();
  for (k = 0; k < GOERTZEL_TONES; ++k) {
    int32_t st[2] = {0, 0};
    goertzel_q14(samples, SAMPLES, goertzel_coefs[k], st);
    sink = (uint32_t)goertzel_power(st, goertzel_coefs[k]);
  }
  line("Goertzel, a tone at a time (32-bit, C)", per_unit_milli(SAMPLES * GOERTZEL_TONES),
       " instructions per sample per tone");
#if HAND_GOERTZEL
  start();
  for (k = 0; k < GOERTZEL_TONES; ++k) {
    int32_t st[2] = {0, 0};
    goertzel_q14_asm(samples, SAMPLES, goertzel_coefs[k], st);
    sink = (uint32_t)goertzel_power(st, goertzel_coefs[k]);
  }
  line("Goertzel, a tone at a time (32-bit, by hand)", per_unit_milli(SAMPLES * GOERTZEL_TONES),
       " per sample per tone");
#endif
  start();
  {
    static int32_t st[GOERTZEL_TONES][2];
    goertzel8_q14(samples, SAMPLES, goertzel_coefs, st);
    for (k = 0; k < GOERTZEL_TONES; ++k) sink = (uint32_t)goertzel_power(st[k], goertzel_coefs[k]);
  }
  line("Goertzel, 8 tones per sample (32-bit, C)", per_unit_milli(SAMPLES * GOERTZEL_TONES),
       " per sample per tone");
#if defined(__ARM_FP)
  start();
  for (k = 0; k < GOERTZEL_TONES; ++k) {
    float st[2] = {0, 0};
    goertzel_float(samples_float, SAMPLES, goertzel_coefs_float[k], st);
    sink = (uint32_t)(st[0] * st[0] + st[1] * st[1] - goertzel_coefs_float[k] * st[0] * st[1]);
  }
  line("Goertzel, a tone at a time (float, C)", per_unit_milli(SAMPLES * GOERTZEL_TONES), " per sample per tone");
  start();
  {
    static float st[GOERTZEL_TONES][2];
    goertzel8_float(samples, SAMPLES, goertzel_coefs_float, st);
    for (k = 0; k < GOERTZEL_TONES; ++k)
      sink = (uint32_t)(st[k][0] * st[k][0] + st[k][1] * st[k][1] - goertzel_coefs_float[k] * st[k][0] * st[k][1]);
  }
  line("Goertzel, 8 tones per sample (float, int16 input, C)", per_unit_milli(SAMPLES * GOERTZEL_TONES),
       " per sample per tone");
#else
  (void)samples_float;
#endif
  arm_out(goertzels_agree() ? "Goertzel states equal the 64-bit reference's\n"
                            : "Goertzel states DIFFER from the 64-bit reference's\n");
  arm_out(goertzel_edges_agree() ? "at the edges of their input too\n" : "but DIFFER at the edges of their input\n");
  return 0;
}
