/* The WAV reader: the RIFF chunks, the format, the samples' signs. */
#include "wav.h"

#include <stdint.h>
#include <string.h>

#define OUT_RATE 8000ul

/* Goes from the highest byte down, so the result does not depend on the host's byte order: 40 1F
   (hexadecimal) gives 0x1F40, 8000. */
static unsigned long le(const unsigned char *p, int n) {
  unsigned long v = 0;
  while (n-- > 0) v = (v << 8) | p[n];
  return v;
}

static int read_all(FILE *f, unsigned char *p, size_t n) { return fread(p, 1, n, f) == n; }

/* Reads the bytes instead of seeking, so that input which cannot seek works and an early end is
   noticed. */
static int skip(FILE *f, unsigned long n) {
  unsigned char junk[256];
  while (n > 0) {
    const size_t part = n < sizeof junk ? (size_t)n : sizeof junk;
    if (!read_all(f, junk, part)) return 0;
    n -= part;
  }
  return 1;
}

const char *wav_read_bits(FILE *f, wav_bit_fn bit, void *context) {
  unsigned char head[12], chunk[8], fmt[40], data[4096];
  unsigned long rate = 0, size, in = 0, out = 0;
  unsigned bytes = 0;
  int have_format = 0;
  long sum = 0;
  if (!read_all(f, head, 12) || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  for (;;) {
    if (!read_all(f, chunk, 8)) return have_format ? "no data chunk" : "no format chunk";
    size = le(chunk + 4, 4);
    if (memcmp(chunk, "fmt ", 4) == 0) {
      unsigned format;
      /* The upper bound keeps the read inside fmt; the lower one covers the sample size at bytes
         14 and 15. An odd chunk is followed by a pad byte its size leaves out. */
      if (size < 16 || size > sizeof fmt || !read_all(f, fmt, size) || (size % 2 && !skip(f, 1)))
        return "a format chunk of the wrong size";
      format = (unsigned)le(fmt, 2);
      if (format == 0xFFFEu && size >= 26) format = (unsigned)le(fmt + 24, 2); /* extensible: its subformat */
      if (format != 1u) return "not PCM";
      if (le(fmt + 2, 2) != 1u) return "not mono";
      rate = le(fmt + 4, 4);
      bytes = (unsigned)le(fmt + 14, 2);
      if (bytes != 8u && bytes != 16u) return "neither 8- nor 16-bit samples";
      bytes /= 8u;
      if (rate < 4000ul || rate > 384000ul) return "a sampling rate outside 4000..384000 Hz";
      have_format = 1;
    } else if (memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return "the data come before the format";
      break;
    } else if (!skip(f, size + (size & 1u))) {
      return "a chunk ends early";
    }
  }
  /* bytes is 1 or 2 here, since a data chunk is accepted only after a format. With an even buffer
     size, no sample is split between two reads. */
  if (size % bytes) return "a data chunk that ends within a sample";
  while (size > 0) {
    const size_t part = size < sizeof data ? (size_t)size : sizeof data;
    size_t i;
    if (!read_all(f, data, part)) return "the data end early";
    size -= part;
    for (i = 0; i < part; i += bytes) {
      const long s = bytes == 1u ? (long)data[i] - 128 : (long)(int16_t)le(data + i, 2);
      if (rate >= OUT_RATE) {
        /* Input sample `in` belongs to output sample in * 8000 / rate. */
        const unsigned long to = (unsigned long)(((unsigned long long)in * OUT_RATE) / rate);
        /* At 44100 Hz inputs 0 to 5 map to output 0 and input 6 to output 1, so the sum of six is
           given out when the seventh arrives. */
        if (to != out) {
          bit(context, sum > 0);
          out = to;
          sum = 0;
        }
        sum += s;
      } else {
        /* Every output sample whose time falls in this input's period. */
        while ((unsigned long long)out * rate < (unsigned long long)(in + 1) * OUT_RATE) {
          /* At 4000 Hz each input sample gives two bits: for in = 0, out 0 and 1 pass the test. */
          bit(context, s > 0);
          ++out;
        }
      }
      ++in;
    }
  }
  /* No later sample closes the last period, so its sum is given out here. */
  if (rate >= OUT_RATE && in > 0) bit(context, sum > 0);
  return NULL;
}
