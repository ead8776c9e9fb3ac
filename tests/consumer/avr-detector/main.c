/* For each tone of the set, 512 one-bit samples of it (at a phase none of
 * the tables has), run through the detector's bank over the whole set; the
 * strongest table, and the table the firmware guide's table_for() gives for
 * the tone, out of USART0 as "tone <Hz> strongest <Hz> <same|other>", then
 * "end". The tables are in program memory, the index in RAM. */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <math.h>
#include <stdint.h>

#include <tonetab/detector.h>

#include "tones/index.h"

/* As docs/firmware.md gives it. */
static const unsigned char *table_for(unsigned freq) {
  if (freq < tones_BEG_FREQ || freq > tones_END_FREQ || (freq - tones_BEG_FREQ) % tones_STEP) return 0;
  return tones_tables[(freq - tones_BEG_FREQ) / tones_STEP];
}

static void out(const char *text) {
  UCSR0B = (uint8_t)(1u << TXEN0);
  for (; *text; ++text) {
    while (!(UCSR0A & (1u << UDRE0))) {
    }
    UDR0 = (uint8_t)*text;
  }
}

static void out_number(unsigned n) {
  char digits[6];
  int i = 5;
  digits[5] = 0;
  do {
    digits[--i] = (char)('0' + n % 10u);
    n /= 10u;
  } while (n != 0 && i > 0);
  out(digits + i);
}

int main(void) {
  static tonetab_counts counts[tones_COUNT];
  tonetab_bank bank;
  unsigned t;
  for (t = 0; t < tones_COUNT; ++t) {
    const unsigned freq = tones_freqs[t];
    tonetab_best best;
    unsigned n;
    tonetab_bank_init(&bank, tones_tables, tones_COUNT, counts, 512);
    for (n = 0; n < 512u; n += 8u) {
      uint8_t bits = 0;
      unsigned k;
      for (k = 0; k < 8u; ++k) {
        /* The sampling period is 1/8000 s: the phase in cycles is exact in
         * whole numbers. */
        const unsigned long cycle = ((unsigned long)freq * (n + k)) % 8000ul;
        const double x = sin(2.0 * M_PI * (double)cycle / 8000.0 + 0.7);
        bits = (uint8_t)((bits << 1) | (x > 0.0 ? 1u : 0u));
      }
      tonetab_bank_byte(&bank, bits);
    }
    tonetab_bank_strongest(&bank, TONETAB_THRESHOLD(500, 512), &best);
    out("tone ");
    out_number(freq);
    out(" strongest ");
    out_number(tones_freqs[best.index]);
    out(table_for(freq) == tones_tables[best.index] && best.passes ? " same\n" : " other\n");
  }
  out("end\n");
  cli();
  sleep_enable();
  for (;;) sleep_cpu();
  return 0;
}
