/* The AVR's services under simavr: text out of USART0 (the emulator prints
 * it), and the end of the program (sleep with interrupts off stops it). */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>

#include "avr.h"

void avr_out(const char *text) {
  UCSR0B = (uint8_t)(1u << TXEN0);
  for (; *text; ++text) {
    while (!(UCSR0A & (1u << UDRE0))) {
    }
    UDR0 = (uint8_t)*text;
  }
}

void avr_stop(void) {
  cli();
  sleep_enable();
  for (;;) sleep_cpu();
}
