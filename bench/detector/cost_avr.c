/* What the detector costs on an emulated AVR (ATmega1280 under simavr), in
 * cycles: Timer1 counts the core clock divided by 8, calibrated on a loop of
 * known length. A bank of 8 tables by words over one 512-bit window, per bit
 * per table, by bytes too; beside it the baselines' Goertzel of 16-bit state
 * (goertzel.h) per sample per tone. Tables in RAM, or in program memory when
 * the detector reads them through TONETAB_DETECTOR_READ. */
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

#include "avr.h"
#include "goertzel.h"
#include "out_number.h"
#include "tonetab/detector.h"

#define SAMPLES 512
#define BANK 8

#ifdef TONETAB_DETECTOR_READ
#define TABLE_DATA PROGMEM
#else
#define TABLE_DATA
#endif

/* Eight tables of any content: the cost does not depend on it. */
#define ROW(k)                                                                                                    \
  {                                                                                                               \
    [0] = k, [1] = 0x5a, [17] = 0x3c, [33] = 0xa5, [64] = k + 1, [80] = 0x77, [100] = 0x18, [127] = 0xe1 \
  }
static const unsigned char tables[BANK][128] TABLE_DATA = {ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8)};
static const unsigned char *const bank_tables[BANK] = {tables[0], tables[1], tables[2], tables[3],
                                                       tables[4], tables[5], tables[6], tables[7]};
static tonetab_counts counts[BANK];
static int8_t samples[SAMPLES];
static uint32_t words[SAMPLES / 32];
static uint8_t bytes[SAMPLES / 8];
static volatile uint32_t sink;

static void ticks_start(void) { avr_ticks_start(); }
static uint16_t ticks(void) { return avr_ticks(); }

int main(void) {
  uint16_t t0;
  uint32_t cycles, bank_milli;
  unsigned i;
  int k;
  tonetab_bank bank;
  /* A tone of 1/16 of the sampling rate, 7-bit, and its signs. */
  static const int8_t sine16[16] = {0, 24, 45, 59, 63, 59, 45, 24, 0, -24, -45, -59, -63, -59, -45, -24};
  for (k = 0; k < SAMPLES; ++k) {
    samples[k] = sine16[(k + 1) & 15];
    if (samples[k] > 0) {
      words[k / 32] |= (uint32_t)1u << (31 - k % 32);
      bytes[k / 8] = (uint8_t)(bytes[k / 8] | (1u << (7 - k % 8)));
    }
  }

  tonetab_bank_init(&bank, bank_tables, BANK, counts, 512u);
  ticks_start();
  t0 = ticks();
  for (i = 0; i < SAMPLES / 32; ++i) tonetab_bank_word(&bank, words[i]);
  cycles = 8u * (uint16_t)(ticks() - t0);
  sink = tonetab_bank_power(&bank, 0);
  avr_out("bank of 8, by words: ");
  out_number(avr_out, cycles);
  avr_out(" cycles per 512-bit window, ");
  bank_milli = cycles * 1000u / (SAMPLES * BANK);
  out_milli(avr_out, bank_milli);
  avr_out(" per bit per table\n");

  tonetab_bank_init(&bank, bank_tables, BANK, counts, 512u);
  t0 = ticks();
  for (i = 0; i < SAMPLES / 8; ++i) tonetab_bank_byte(&bank, bytes[i]);
  cycles = 8u * (uint16_t)(ticks() - t0);
  avr_out("bank of 8, by bytes: ");
  out_number(avr_out, cycles);
  avr_out(" cycles per window, ");
  out_milli(avr_out, cycles * 1000u / (SAMPLES * BANK));
  avr_out(" per bit per table\n");

  t0 = ticks();
  {
    int16_t st[2] = {0, 0};
    goertzel16(samples, SAMPLES, (int16_t)goertzel_coefs[0], st);
    sink = (uint32_t)((int32_t)st[0] * st[0] + (int32_t)st[1] * st[1] -
                      (int32_t)(((int32_t)goertzel_coefs[0] * st[0]) >> 14) * st[1]);
  }
  cycles = 8u * (uint16_t)(ticks() - t0);
  avr_out("Goertzel (16-bit state), 1 tone: ");
  out_number(avr_out, cycles);
  avr_out(" cycles per 512-sample window, ");
  out_milli(avr_out, cycles * 1000u / SAMPLES);
  avr_out(" per sample per tone, ");
  out_milli(avr_out, (cycles * 1000u / SAMPLES) * 1000u / bank_milli);
  avr_out("x the bank by words\n");
  avr_out("done\n");
  avr_stop();
  return 0;
}
