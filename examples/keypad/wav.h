/* A mono PCM WAV file's samples (host only). */
#ifndef KEYPAD_WAV_H
#define KEYPAD_WAV_H

#include <stdint.h>
#include <stdio.h>

/* The format of the file's one data chunk. */
typedef struct wav_format {
  unsigned long rate;      /* samples a second, 4000..384000 */
  unsigned bytes;          /* a sample's bytes: 1 (8-bit unsigned) or 2 */
  unsigned long size;      /* the data chunk's bytes */
  int to_end;              /* size 0xFFFFFFFF (a stream's): to the end of the file */
} wav_format;

/* Called with each sample, 16-bit (8-bit samples as (x - 128) * 256). */
typedef void (*wav_sample_fn)(void *context, int16_t sample);

/* Reads the chunks of f (borrowed), a RIFF WAVE file, up to the start of
 * its data: one format chunk (PCM, or an extensible format whose subformat
 * is PCM's GUID; mono; 8- or 16-bit; 4000..384000 Hz), then a data chunk;
 * other chunks are skipped.
 * @return NULL with *w filled, or what is wrong with the file */
const char *wav_open(FILE *f, wav_format *w);

/* Reads the data chunk wav_open found, giving each sample to sample, then
 * the chunks after it: a second data or format chunk is refused (other
 * chunks, and a last one cut short, are let be).
 * @return NULL, or what is wrong with the file */
const char *wav_samples(FILE *f, const wav_format *w, wav_sample_fn sample, void *context);

#endif
