/* Sends every byte of three tables to a port, read from program memory. */
#include <avr/io.h>
#include <avr/pgmspace.h>

#ifdef WITH_TABLES
#include "tones_8k/1000.h"
#include "tones_8k/1005.h"
#include "tones_8k/1010.h"

static void send(const unsigned char *table) {
  unsigned char i;
  for (i = 0; i < 128; ++i) PORTB = pgm_read_byte(&table[i]);
}
#endif

int main(void) {
  DDRB = 0xff;
#ifdef WITH_TABLES
  send(tone8k_1000);
  send(tone8k_1005);
  send(tone8k_1010);
#endif
  for (;;) {
  }
}
