/* The one-bit correlator: XOR of the input with the table's bits, counted. */
#include "tonetab/detector.h"

#ifndef TONETAB_DETECTOR_READ
/* Table bytes are fetched through this macro, one byte per use, so a build can define its own
   reader for tables that a plain pointer cannot reach. Input bits do not pass through it. */
#define TONETAB_DETECTOR_READ(p) (*(p))
#endif

#ifndef TONETAB_DETECTOR_POPCOUNT
#if defined(__GNUC__) && (defined(__POPCNT__) || defined(__ARM_NEON))
/* Without a method chosen by the build, the builtin is used where the compiler reports a
   population count instruction or NEON. */
#define TONETAB_DETECTOR_POPCOUNT 1
#elif defined(__AVR__) || (defined(__ARM_ARCH) && __ARM_ARCH >= 7)
/* Method 3 counts with shifts and masks, so it spends no memory on a 256-byte lookup table. */
#define TONETAB_DETECTOR_POPCOUNT 3
#else
#define TONETAB_DETECTOR_POPCOUNT 2
#endif
#endif

/* The 64 sine bytes come first in a table and the 64 cosine bytes follow, so the same input
   position is read at p and at p + HALF_BYTES. */
#define HALF_BYTES 64u

#if TONETAB_DETECTOR_POPCOUNT == 1
#define POP8(x) ((unsigned)__builtin_popcount((unsigned)(x)))
/* The long builtin is used because unsigned long has at least 32 bits, which unsigned int need not
   have. */
#define POP32(x) ((unsigned)__builtin_popcountl((unsigned long)(x)))
#elif TONETAB_DETECTOR_POPCOUNT == 2
/* Bits set in each byte value. */
static const uint8_t pop_table[256] = {
#define P2(n) n, n + 1, n + 1, n + 2
#define P4(n) P2(n), P2(n + 1), P2(n + 1), P2(n + 2)
#define P6(n) P4(n), P4(n + 1), P4(n + 1), P4(n + 2)
    P6(0), P6(1), P6(1), P6(2)
#undef P2
#undef P4
#undef P6
};
/* The cast drops everything above the low byte, which lets POP_BYTES pass shifted words without
   masking them. */
#define POP8(x) ((unsigned)pop_table[(uint8_t)(x)])
#define POP32(x) \
  (POP8((x) >> 24) + POP8(((x) >> 16) & 0xFFu) + POP8(((x) >> 8) & 0xFFu) + POP8((x) & 0xFFu))
#elif TONETAB_DETECTOR_POPCOUNT == 3
/* Adds neighbouring bits into pairs, pairs into nibbles, then the two nibbles: 0xFF becomes 0xAA,
   then 0x44, and the low nibble of 0x48 is 8. */
static unsigned pop8(uint8_t x) {
  x = (uint8_t)(x - ((x >> 1) & 0x55u));
  x = (uint8_t)((x & 0x33u) + ((x >> 2) & 0x33u));
  return (unsigned)((x + (x >> 4)) & 0x0Fu);
}
static unsigned pop32(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  x = x + (x >> 8);
  /* The upper bytes still hold partial sums, so only the low six bits are kept, enough for the
     largest count, 32. */
  return (unsigned)((x + (x >> 16)) & 0x3Fu);
}
#define POP8(x) pop8((uint8_t)(x))
#define POP32(x) pop32((uint32_t)(x))
#else
#error "TONETAB_DETECTOR_POPCOUNT is 1, 2 or 3"
#endif

/* A length of 0 or one beyond the table selects the whole table, so later reads stay inside it. */
static uint16_t window_of(unsigned length) {
  return (uint16_t)(length == 0u || length > TONETAB_TABLE_BITS ? TONETAB_TABLE_BITS : length);
}

/* Input bits [taken, taken + n) against the table, n <= 32, taken a
 * multiple of n (1, 8 or 32): bits in the low n bits of x, earliest highest. */
static void take_bit(const unsigned char *table, tonetab_counts *c, unsigned taken, unsigned bit) {
  /* The earliest bit is the highest of its byte: taken = 10 reads byte 1 with a shift of 5. */
  const unsigned shift = 7u - (taken & 7u);
  const unsigned s = (unsigned)TONETAB_DETECTOR_READ(table + (taken >> 3)) >> shift;
  const unsigned k = (unsigned)TONETAB_DETECTOR_READ(table + HALF_BYTES + (taken >> 3)) >> shift;
  /* The counters hold differing bits, not the correlation; count_of converts them later. The final
     mask removes the neighbouring table bits that the shift left above the wanted one. */
  c->sine = (uint16_t)(c->sine + ((s ^ bit) & 1u));
  c->cosine = (uint16_t)(c->cosine + ((k ^ bit) & 1u));
}

static void take_byte(const unsigned char *table, tonetab_counts *c, unsigned taken, uint8_t bits) {
  const unsigned char *p = table + (taken >> 3);
  c->sine = (uint16_t)(c->sine + POP8(TONETAB_DETECTOR_READ(p) ^ bits));
  c->cosine = (uint16_t)(c->cosine + POP8(TONETAB_DETECTOR_READ(p + HALF_BYTES) ^ bits));
}

#if TONETAB_DETECTOR_POPCOUNT == 2
/* By bytes: the table's bytes need not be assembled into a word. */
#define POP_BYTES(p, bits)                                                                         \
  (POP8(TONETAB_DETECTOR_READ(p) ^ ((bits) >> 24)) + POP8(TONETAB_DETECTOR_READ((p) + 1) ^ ((bits) >> 16)) + \
   POP8(TONETAB_DETECTOR_READ((p) + 2) ^ ((bits) >> 8)) + POP8(TONETAB_DETECTOR_READ((p) + 3) ^ (bits)))
static void take_word(const unsigned char *table, tonetab_counts *c, unsigned taken, uint32_t bits) {
  const unsigned char *p = table + (taken >> 3);
  c->sine = (uint16_t)(c->sine + POP_BYTES(p, bits));
  c->cosine = (uint16_t)(c->cosine + POP_BYTES(p + HALF_BYTES, bits));
}
#else
/* Puts the first byte highest whatever the machine's byte order, matching input words whose
   earliest bit is highest: 0x12, 0x34, 0x56, 0x78 give 0x12345678. Reading by bytes also asks no
   alignment of the table. */
static uint32_t word_at(const unsigned char *p) {
  return ((uint32_t)TONETAB_DETECTOR_READ(p) << 24) | ((uint32_t)TONETAB_DETECTOR_READ(p + 1) << 16) |
         ((uint32_t)TONETAB_DETECTOR_READ(p + 2) << 8) | (uint32_t)TONETAB_DETECTOR_READ(p + 3);
}

static void take_word(const unsigned char *table, tonetab_counts *c, unsigned taken, uint32_t bits) {
  const unsigned char *p = table + (taken >> 3);
  c->sine = (uint16_t)(c->sine + POP32(word_at(p) ^ bits));
  c->cosine = (uint16_t)(c->cosine + POP32(word_at(p + HALF_BYTES) ^ bits));
}
#endif

/* Of a word of `size` bits starting at taken, the part inside a window of
 * length: the bits to take, as a mask of the word's top `*use` bits. */
static uint32_t keep_mask(unsigned taken, unsigned length, unsigned size, unsigned *use) {
  /* Callers return before this when the window is full, so left is at least 1 and the last shift
     stays below the word size. */
  unsigned left = length - taken;
  if (left >= size) {
    *use = size;
    /* A shift by 32 is undefined for a 32-bit value, hence the separate constant. */
    return size == 32u ? 0xFFFFFFFFu : (((uint32_t)1u << size) - 1u);
  }
  *use = left;
  /* With length 20, taken 16 and size 8, four bits are left and the mask is 0xF0. */
  return (((uint32_t)1u << left) - 1u) << (size - left);
}

/* Differing bits of the masked part only: the bits outside the mask are
 * made equal to the table's, so they count nothing. */
static void take_partial(const unsigned char *table, tonetab_counts *c, unsigned taken, uint32_t bits, uint32_t keep,
                         unsigned size) {
  unsigned i;
  for (i = 0; i < size; ++i) {
    /* Goes from the highest bit down, so bit i of the input meets table position taken + i;
       positions outside the mask are skipped. */
    if ((keep >> (size - 1u - i)) & 1u) take_bit(table, c, taken + i, (unsigned)(bits >> (size - 1u - i)) & 1u);
  }
}

/* Equal bits minus differing bits: 512 taken with 100 differing gives 312, and all differing gives
   -512. */
static int16_t count_of(unsigned taken, unsigned differ) { return (int16_t)((int)taken - 2 * (int)differ); }

static uint32_t power_of(int16_t s, int16_t k) {
  /* Widening before the multiplication matters where int has 16 bits. The squares are added
     unsigned because two of 2^30 would overflow int32_t. */
  return (uint32_t)((int32_t)s * s) + (uint32_t)((int32_t)k * k);
}

/* Only the pointer is stored, so the table must outlive the detector's use of it. */
void tonetab_detector_init(tonetab_detector *d, const unsigned char *table, unsigned length) {
  d->table = table;
  d->length = window_of(length);
  tonetab_detector_restart(d);
}

/* Starts a new window with the same table and length; a full window takes no more input until this
   is called. */
void tonetab_detector_restart(tonetab_detector *d) {
  d->taken = 0;
  d->counts.sine = 0;
  d->counts.cosine = 0;
}

/* Returns 1 once the window is full. Further bits are then ignored and the result stays readable. */
int tonetab_detector_bit(tonetab_detector *d, unsigned bit) {
  if (d->taken < d->length) {
    take_bit(d->table, &d->counts, d->taken, bit & 1u);
    ++d->taken;
  }
  return d->taken == d->length;
}

/* The bits taken so far must be a multiple of 8, since take_byte finds its table byte by taken >>
   3 and drops the remainder. */
int tonetab_detector_byte(tonetab_detector *d, uint8_t bits) {
  unsigned use;
  uint32_t keep;
  if (d->taken >= d->length) return 1;
  keep = keep_mask(d->taken, d->length, 8u, &use);
  if (use == 8u) {
    take_byte(d->table, &d->counts, d->taken, bits);
  } else {
    /* Reached only by the last byte of a length that is not a multiple of 8; its low bits are
       discarded. */
    take_partial(d->table, &d->counts, d->taken, bits, keep, 8u);
  }
  d->taken = (uint16_t)(d->taken + use);
  return d->taken == d->length;
}

/* As with bytes, taken must be a multiple of 32 on entry. A length of 100 takes three whole words,
   then the top four bits of the fourth. */
int tonetab_detector_word(tonetab_detector *d, uint32_t bits) {
  unsigned use;
  uint32_t keep;
  if (d->taken >= d->length) return 1;
  keep = keep_mask(d->taken, d->length, 32u, &use);
  if (use == 32u) {
    take_word(d->table, &d->counts, d->taken, bits);
  } else {
    take_partial(d->table, &d->counts, d->taken, bits, keep, 32u);
  }
  d->taken = (uint16_t)(d->taken + use);
  return d->taken == d->length;
}

/* Scaled by the bits taken, not the window length, so it can also be read in mid-window; it is 0
   before the first bit. */
int16_t tonetab_detector_cs(const tonetab_detector *d) { return count_of(d->taken, d->counts.sine); }
int16_t tonetab_detector_cc(const tonetab_detector *d) { return count_of(d->taken, d->counts.cosine); }
uint32_t tonetab_detector_power(const tonetab_detector *d) {
  return power_of(tonetab_detector_cs(d), tonetab_detector_cc(d));
}
/* The threshold itself passes. Whether the window is complete is not checked here. */
int tonetab_detector_passes(const tonetab_detector *d, uint32_t threshold) {
  return tonetab_detector_power(d) >= threshold;
}

/* The caller owns both arrays, and counts needs room for count entries. The count is set before
   the restart, which clears that many. */
void tonetab_bank_init(tonetab_bank *b, const unsigned char *const *tables, size_t count, tonetab_counts *counts,
                       unsigned length) {
  b->tables = tables;
  b->counts = counts;
  b->count = count;
  b->length = window_of(length);
  tonetab_bank_restart(b);
}

void tonetab_bank_restart(tonetab_bank *b) {
  size_t i;
  b->taken = 0;
  for (i = 0; i < b->count; ++i) {
    b->counts[i].sine = 0;
    b->counts[i].cosine = 0;
  }
}

int tonetab_bank_bit(tonetab_bank *b, unsigned bit) {
  size_t i;
  if (b->taken < b->length) {
    for (i = 0; i < b->count; ++i) take_bit(b->tables[i], &b->counts[i], b->taken, bit & 1u);
    /* One position serves the whole bank, so it advances only after every table has seen the bit. */
    ++b->taken;
  }
  return b->taken == b->length;
}

int tonetab_bank_byte(tonetab_bank *b, uint8_t bits) {
  size_t i;
  unsigned use;
  uint32_t keep;
  if (b->taken >= b->length) return 1;
  /* The mask depends on the shared position alone, so it is computed once for all tables. */
  keep = keep_mask(b->taken, b->length, 8u, &use);
  for (i = 0; i < b->count; ++i) {
    if (use == 8u) {
      take_byte(b->tables[i], &b->counts[i], b->taken, bits);
    } else {
      take_partial(b->tables[i], &b->counts[i], b->taken, bits, keep, 8u);
    }
  }
  b->taken = (uint16_t)(b->taken + use);
  return b->taken == b->length;
}

int tonetab_bank_word(tonetab_bank *b, uint32_t bits) {
  size_t i;
  unsigned use;
  uint32_t keep;
  if (b->taken >= b->length) return 1;
  keep = keep_mask(b->taken, b->length, 32u, &use);
  if (use == 32u) {
    for (i = 0; i < b->count; ++i) take_word(b->tables[i], &b->counts[i], b->taken, bits);
  } else {
    for (i = 0; i < b->count; ++i) take_partial(b->tables[i], &b->counts[i], b->taken, bits, keep, 32u);
  }
  b->taken = (uint16_t)(b->taken + use);
  return b->taken == b->length;
}

int16_t tonetab_bank_cs(const tonetab_bank *b, size_t i) { return count_of(b->taken, b->counts[i].sine); }
int16_t tonetab_bank_cc(const tonetab_bank *b, size_t i) { return count_of(b->taken, b->counts[i].cosine); }
uint32_t tonetab_bank_power(const tonetab_bank *b, size_t i) {
  return power_of(tonetab_bank_cs(b, i), tonetab_bank_cc(b, i));
}

int tonetab_bank_strongest(const tonetab_bank *b, uint32_t threshold, tonetab_best *best) {
  size_t i;
  /* These zeros are the answer for an empty bank. */
  best->index = 0;
  best->cs = 0;
  best->cc = 0;
  best->power = 0;
  best->passes = 0;
  for (i = 0; i < b->count; ++i) {
    const uint32_t p = tonetab_bank_power(b, i);
    /* The strict comparison keeps the lowest index on a tie: powers 9, 25, 25 select index 1. */
    if (i == 0 || p > best->power) {
      best->index = i;
      best->power = p;
      best->cs = tonetab_bank_cs(b, i);
      best->cc = tonetab_bank_cc(b, i);
    }
  }
  /* The strongest table is reported even when it fails the threshold. The count test keeps an
     empty bank from passing a threshold of 0. */
  best->passes = b->count > 0 && best->power >= threshold;
  return best->passes;
}
