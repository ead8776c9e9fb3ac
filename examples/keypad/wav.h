/* A mono PCM WAV file as the receiver's input bits (host only). */
#ifndef KEYPAD_WAV_H
#define KEYPAD_WAV_H

#include <stdio.h>

/* Called with each input bit at 8 kHz. */
typedef void (*wav_bit_fn)(void *context, unsigned bit);

/* Reads f (borrowed), a RIFF WAVE file of mono 8-bit (unsigned) or 16-bit
 * PCM at any rate from 4000 to 384000 Hz, and gives the sign of its signal
 * at 8 kHz to bit: above 8 kHz each output sample is the sum of the input
 * samples of its period (a box filter against aliasing), below it the input
 * sample of its time. Answers NULL, or what is wrong with the file. */
const char *wav_read_bits(FILE *f, wav_bit_fn bit, void *context);

#endif
