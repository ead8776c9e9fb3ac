/* The WAV reader: the RIFF chunks, the format, the samples. */
#include "wav.h"

#include <string.h>

#define STREAMING 0xFFFFFFFFul

/* The n-byte little-endian number at p (n <= 4: fits 32 bits). */
static unsigned long le(const unsigned char *p, int n) {
  /* Bytes are taken from the last down to the first, so the highest ends up on top: 40 1F gives
     0x1F, then 0x1F40, which is 8000. */
  unsigned long v = 0;
  while (n-- > 0) v = (v << 8) | p[n];
  return v;
}

/* A short count fails alike for end of file and for a read error; main tells them apart afterwards
   with ferror. */
static int read_all(FILE *f, unsigned char *p, size_t n) { return fread(p, 1, n, f) == n; }

/* Skips n bytes, then the pad byte of an odd n (no sum that could wrap). */
static int skip_chunk(FILE *f, unsigned long n) {
  unsigned char junk[256];
  /* Taken before the loop, which counts n down to 0. */
  const int pad = (int)(n & 1u);
  /* Reading instead of seeking works on a pipe too, and shows when the chunk ends early. */
  while (n > 0) {
    const size_t part = n < sizeof junk ? (size_t)n : sizeof junk;
    if (!read_all(f, junk, part)) return 0;
    n -= part;
  }
  return !pad || read_all(f, junk, 1);
}

/* The subformat GUID of PCM in an extensible format. */
static const unsigned char pcm_guid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                           0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

static const char *format(FILE *f, unsigned long size, wav_format *w) {
  unsigned char fmt[40];
  unsigned tag, bits;
  /* The size is checked against fmt before the read, so a chunk's claimed length cannot overrun
     the buffer. */
  if (size < 16 || size > sizeof fmt || !read_all(f, fmt, size) || (size % 2 && !skip_chunk(f, 1)))
    return "a format chunk of the wrong size";
  tag = (unsigned)le(fmt, 2);
  if (tag == 0xFFFEu) {
    /* The GUID fills bytes 24 to 39, so anything shorter would leave part of it unset for the
       memcmp. */
    if (size < 40) return "an extensible format chunk of the wrong size";
    if (memcmp(fmt + 24, pcm_guid, sizeof pcm_guid) != 0) return "not PCM (an extensible format of another kind)";
  } else if (tag != 1u) {
    return "not PCM";
  }
  if (le(fmt + 2, 2) != 1u) return "not mono";
  w->rate = le(fmt + 4, 4);
  bits = (unsigned)le(fmt + 14, 2);
  if (bits != 8u && bits != 16u) return "neither 8- nor 16-bit samples";
  /* From here bytes is 1 or 2, never 0, which the remainders taken by it in wav_open and
     wav_samples rely on. */
  w->bytes = bits / 8u;
  if (w->rate < 4000ul || w->rate > 384000ul) return "a sampling rate outside 4000..384000 Hz";
  return NULL;
}

const char *wav_open(FILE *f, wav_format *w) {
  unsigned char head[12], chunk[8];
  int have_format = 0;
  if (!read_all(f, head, 12) || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  for (;;) {
    unsigned long size;
    if (!read_all(f, chunk, 8)) return have_format ? "no data chunk" : "no format chunk";
    size = le(chunk + 4, 4);
    if (memcmp(chunk, "fmt ", 4) == 0) {
      const char *wrong;
      if (have_format) return "a second format chunk";
      if ((wrong = format(f, size, w)) != NULL) return wrong;
      have_format = 1;
    } else if (memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return "the data come before the format";
      w->to_end = size == STREAMING;
      w->size = size;
      if (!w->to_end && size % w->bytes) return "a data chunk that ends within a sample";
      return NULL;
    } else if (!skip_chunk(f, size)) {
      return "a chunk ends early";
    }
  }
}

const char *wav_samples(FILE *f, const wav_format *w, wav_sample_fn sample, void *context) {
  unsigned char data[4096], chunk[8];
  unsigned long left = w->size;
  for (;;) {
    size_t part = sizeof data, got, i;
    if (!w->to_end) {
      if (left == 0) break;
      if (left < part) part = (size_t)left;
    }
    got = fread(data, 1, part, f);
    if (w->to_end && got == 0) break;
    /* A full block is 4096 bytes, a whole number of samples, so only a short read can fail here.
       Samples of earlier blocks have already been handed over by then. */
    if (got % w->bytes) return "a data chunk that ends within a sample";
    /* 8-bit 0, 128 and 255 become -32768, 0 and 32512; 16-bit 0xFFFF becomes -1. */
    for (i = 0; i < got; i += w->bytes)
      sample(context, w->bytes == 1u ? (int16_t)(((int)data[i] - 128) * 256) : (int16_t)(uint16_t)le(data + i, 2));
    if (got < part) {
      if (!w->to_end) return "the data end early";
      break;
    }
    /* With to_end this count still falls, but nothing reads it. */
    left -= got;
  }
  /* A stream's data ran to the end of the file, so no chunk can follow. */
  if (w->to_end) return NULL;
  /* The chunks after the data (after its pad byte). */
  if (w->size % 2 && !read_all(f, data, 1)) return NULL;
  while (read_all(f, chunk, 8)) {
    if (memcmp(chunk, "data", 4) == 0) return "a second data chunk";
    if (memcmp(chunk, "fmt ", 4) == 0) return "a second format chunk";
    if (!skip_chunk(f, le(chunk + 4, 4))) break;
  }
  return NULL;
}
