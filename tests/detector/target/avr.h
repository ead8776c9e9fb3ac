/* The AVR's services under simavr (avr.c). */
#ifndef AVR_H
#define AVR_H

#include <avr/io.h>
#include <stdint.h>

void avr_out(const char *text);
void avr_stop(void);

/* Timer1 from 0 at the clock / 8: a tick is 8 cycles. */
static inline void avr_ticks_start(void) {
  TCCR1A = 0;
  TCCR1B = 0;
  TCNT1 = 0;
  TCCR1B = (uint8_t)(1u << CS11);
}

static inline uint16_t avr_ticks(void) { return TCNT1; }

#endif
