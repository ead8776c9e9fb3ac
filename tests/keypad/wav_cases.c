/* Writes the crafted WAV files of KeypadFiles.cmake into DIR:
 *   keypad_wav_cases DIR
 * Each holds the keys of KEYS (159#, 60 ms tones and pauses, 16-bit at
 * 8 kHz) in chunks laid out as its name says; many.wav and
 * many-truncated.wav hold 4,100 keys (50 ms, 8-bit), their digits in
 * many.keys. Status 0, or 1 when a file could not be written. */
#include <stdio.h>
#include <string.h>

#include "synth.h"

#define KEYS "159#"
#define MANY 4100ul

static keysynth synth;
static int16_t samples[8000 * 500];
static char many_keys[MANY + 1];
static const char *dir;
static int failed;

static FILE *create(const char *name) {
  char path[4096];
  FILE *f;
  snprintf(path, sizeof path, "%s/%s", dir, name);
  f = fopen(path, "wb");
  if (!f) failed = 1;
  return f;
}

static void close_file(FILE *f) {
  if (!f || ferror(f) || fclose(f) != 0) failed = 1;
}

static void chunk(FILE *f, const char *id, unsigned long size);

/* A file of the case, its RIFF header written (size riff). */
static FILE *begin(const char *name, unsigned long riff) {
  FILE *f = create(name);
  if (f) {
    chunk(f, "RIFF", riff);
    fwrite("WAVE", 1, 4, f);
  }
  return f;
}

static void u32(FILE *f, unsigned long v) {
  int k;
  for (k = 0; k < 4; ++k) fputc((int)((v >> (8 * k)) & 0xFFu), f);
}
static void u16(FILE *f, unsigned v) {
  fputc((int)(v & 0xFFu), f);
  fputc((int)((v >> 8) & 0xFFu), f);
}
static void chunk(FILE *f, const char *id, unsigned long size) {
  fwrite(id, 1, 4, f);
  u32(f, size);
}

/* A format chunk: PCM (tag 1) in 16 bytes, or extensible (tag 0xFFFE) in
 * `size` bytes with the given subformat GUID. */
static void fmt(FILE *f, unsigned tag, unsigned bits, unsigned long size, const unsigned char *guid) {
  const unsigned bytes = bits / 8u;
  chunk(f, "fmt ", size);
  u16(f, tag);
  u16(f, 1);
  u32(f, 8000);
  u32(f, 8000ul * bytes);
  u16(f, bytes);
  u16(f, bits);
  if (size >= 18) u16(f, (unsigned)(size - 18));
  if (size >= 40) {
    u16(f, bits);
    u32(f, 4); /* the speaker: front centre */
    fwrite(guid, 1, 16, f);
  }
}

static void data(FILE *f, const int16_t *x, size_t n, unsigned bits, unsigned long declared) {
  size_t i;
  chunk(f, "data", declared);
  for (i = 0; i < n; ++i) {
    if (bits == 8)
      fputc((x[i] >> 8) + 128, f);
    else
      u16(f, (unsigned)(uint16_t)x[i]);
  }
}

static size_t render(const char *digits, unsigned long keys, double ms, char *truth, size_t size) {
  keysynth_config c;
  keysynth_defaults(&c, 8000);
  c.digits = digits;
  c.keys = keys;
  c.tone_ms[0] = c.tone_ms[1] = c.pause_ms[0] = c.pause_ms[1] = ms;
  keysynth_start(&synth, &c, 29, truth, size);
  return keysynth_next(&synth, samples, sizeof samples / sizeof samples[0]);
}

int main(int argc, char **argv) {
  static const unsigned char pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  static const unsigned char ieee_float[16] = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  static const unsigned char bogus[16] = {1, 0, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
                                          0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  size_t n;
  unsigned long bytes;
  FILE *f;
  if (argc != 2) {
    fputs("usage: keypad_wav_cases DIR\n", stderr);
    return 2;
  }
  dir = argv[1];
  n = render(KEYS, 4, 60, NULL, 0);
  bytes = (unsigned long)n * 2u;

  if ((f = begin("plain.wav", 36 + bytes)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    close_file(f);
  }
  /* A stream's sizes: unknown, 0xFFFFFFFF. */
  if ((f = begin("streaming.wav", 0xFFFFFFFFul)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, 0xFFFFFFFFul);
    close_file(f);
  }
  if ((f = begin("streaming-half-sample.wav", 0xFFFFFFFFul)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, 0xFFFFFFFFul);
    fputc(0, f);
    close_file(f);
  }
  /* An odd chunk and its pad byte before the format. */
  if ((f = begin("odd-chunk-first.wav", 36 + 12 + bytes)) != NULL) {
    chunk(f, "LIST", 3);
    fwrite("abc\0", 1, 4, f);
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    close_file(f);
  }
  /* A chunk of 0xFFFFFFFF bytes (its size and pad byte wrap to 0 in 32
   * bits) that the file does not hold. */
  if ((f = begin("huge-chunk.wav", 0xFFFFFFFFul)) != NULL) {
    chunk(f, "junk", 0xFFFFFFFFul);
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    close_file(f);
  }
  if ((f = begin("second-data.wav", 36 + 2 * (8 + bytes))) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    data(f, samples, n, 16, bytes);
    close_file(f);
  }
  if ((f = begin("second-format-before.wav", 36 + 24 + bytes)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    fmt(f, 1, 8, 16, NULL);
    data(f, samples, n, 16, bytes);
    close_file(f);
  }
  if ((f = begin("second-format-after.wav", 36 + 24 + bytes)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    fmt(f, 1, 16, 16, NULL);
    close_file(f);
  }
  /* After the data: a list chunk (kept), or a few stray bytes. */
  if ((f = begin("list-after.wav", 36 + bytes + 12)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    chunk(f, "LIST", 4);
    fwrite("INFO", 1, 4, f);
    close_file(f);
  }
  if ((f = begin("stray-bytes-after.wav", 36 + bytes + 3)) != NULL) {
    fmt(f, 1, 16, 16, NULL);
    data(f, samples, n, 16, bytes);
    fwrite("xyz", 1, 3, f);
    close_file(f);
  }
  /* Extensible formats: PCM's GUID, IEEE float's, a bogus one that starts
   * as PCM's, and one too short to hold a GUID. */
  {
    static const struct {
      const char *name;
      const unsigned char *guid;
      unsigned long size;
    } ext[] = {{"extensible-pcm.wav", pcm, 40},
               {"extensible-float.wav", ieee_float, 40},
               {"extensible-bogus.wav", bogus, 40},
               {"extensible-short.wav", pcm, 18}};
    size_t k;
    for (k = 0; k < sizeof ext / sizeof ext[0]; ++k) {
      if ((f = begin(ext[k].name, 4 + 8 + ext[k].size + 8 + bytes)) == NULL) continue;
      fmt(f, 0xFFFEu, 16, ext[k].size, ext[k].guid);
      data(f, samples, n, 16, bytes);
      close_file(f);
    }
  }
  /* More keys than one output buffer of old held (4,096): whole, and with
   * the data declared longer than they are. */
  n = render(NULL, MANY, 50, many_keys, sizeof many_keys);
  if ((f = begin("many.wav", 36 + (unsigned long)n)) != NULL) {
    fmt(f, 1, 8, 16, NULL);
    data(f, samples, n, 8, (unsigned long)n);
    close_file(f);
  }
  if ((f = begin("many-truncated.wav", 36 + (unsigned long)n + 4000)) != NULL) {
    fmt(f, 1, 8, 16, NULL);
    data(f, samples, n, 8, (unsigned long)n + 4000);
    close_file(f);
  }
  if ((f = create("many.keys")) != NULL) {
    fputs(many_keys, f);
    close_file(f);
  }
  return failed;
}
