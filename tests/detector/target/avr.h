/* The AVR's services under simavr (avr.c). */
#ifndef AVR_H
#define AVR_H

void avr_out(const char *text);
void avr_stop(void);

#endif
