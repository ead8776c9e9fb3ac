/* The one-bit correlator: XOR of the input with the table's bits, counted.
 * One body: a single detector is a bank of one table. How it is built
 * (TONETAB_DETECTOR_POPCOUNT, _READ, _ASM, _CHECK) is in docs/detector.md. */
#include "tonetab/detector.h"

/* tonetab_bank_word in assembly (detector_armv6m.S, detector_armv7em.S),
 * where the build assembles those with this file (TONETAB_DETECTOR_ASM=1)
 * for a core that has one and tables are read as memory: it takes whole
 * words where every table and the counts lie at multiples of 4 bytes, and
 * hands every other call to the C path, here tonetab_bank_word_general. It
 * reads tonetab_bank's fields at the offsets checked below. */
#if !defined(TONETAB_DETECTOR_ASM) || defined(TONETAB_DETECTOR_READ) || !defined(__GNUC__) || \
    !(defined(__ARM_ARCH_6M__) || (defined(__ARM_ARCH_7EM__) && defined(__thumb2__)))
#undef TONETAB_DETECTOR_ASM
#define TONETAB_DETECTOR_ASM 0
#endif
#if TONETAB_DETECTOR_ASM
#define BANK_WORD tonetab_bank_word_general
int tonetab_bank_word_general(tonetab_bank *b, uint32_t bits);
typedef char tonetab_bank_fields_as_the_assembly_reads_them
    [offsetof(tonetab_bank, tables) == 0 && offsetof(tonetab_bank, counts) == 4 && offsetof(tonetab_bank, count) == 8 &&
             offsetof(tonetab_bank, taken) == 12 && offsetof(tonetab_bank, length) == 14 &&
             offsetof(tonetab_bank, words) == 16 && offsetof(tonetab_counts, cosine) == 2
         ? 1
         : -1];
#else
#define BANK_WORD tonetab_bank_word
#endif

/* Tables read through a macro of the firmware's (tables in AVR program
 * memory, say) are read a byte at a time; without one, aligned tables are
 * read a word at a time where the compiler can be told so. */
#ifdef TONETAB_DETECTOR_READ
#define READ(p) TONETAB_DETECTOR_READ(p)
#define DIRECT_WORDS 0
#else
#define READ(p) (*(p))
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    __SIZEOF_INT__ >= 4
#define DIRECT_WORDS 1
#else
#define DIRECT_WORDS 0
#endif
#endif

/* The word-position rule and the like, checked in a debug build. */
#ifndef TONETAB_DETECTOR_CHECK
#if defined(NDEBUG)
#define TONETAB_DETECTOR_CHECK(cond) ((void)0)
#elif defined(__GNUC__)
#define TONETAB_DETECTOR_CHECK(cond) ((cond) ? (void)0 : __builtin_trap())
#else
#define TONETAB_DETECTOR_CHECK(cond) \
  do {                               \
    if (!(cond))                     \
      for (;;) {                     \
      }                              \
  } while (0)
#endif
#endif

/* The population count: 1 the compiler's builtin where it is an
 * instruction, 3 shifts and adds on ARMv7 and later (fewer instructions
 * there), else 2, a 256-byte table (in program memory on AVR). */
#ifndef TONETAB_DETECTOR_POPCOUNT
#if defined(__GNUC__) && (defined(__POPCNT__) || defined(__ARM_NEON))
#define TONETAB_DETECTOR_POPCOUNT 1
#elif defined(__ARM_ARCH) && __ARM_ARCH >= 7
#define TONETAB_DETECTOR_POPCOUNT 3
#else
#define TONETAB_DETECTOR_POPCOUNT 2
#endif
#endif

#define HALF_BYTES 64u

#if TONETAB_DETECTOR_POPCOUNT == 1
#define POP8(x) ((unsigned)__builtin_popcount((unsigned)(x)))
#define POP32(x) ((unsigned)__builtin_popcountl((unsigned long)(x)))
#elif TONETAB_DETECTOR_POPCOUNT == 2
#if defined(__AVR__)
#include <avr/pgmspace.h>
#define POP_DATA PROGMEM
#define POP_READ(p) pgm_read_byte(p)
#else
#define POP_DATA
#define POP_READ(p) (*(p))
#endif
/* Bits set in each byte value. */
static const uint8_t pop_table[256] POP_DATA = {
#define P2(n) n, n + 1, n + 1, n + 2
#define P4(n) P2(n), P2(n + 1), P2(n + 1), P2(n + 2)
#define P6(n) P4(n), P4(n + 1), P4(n + 1), P4(n + 2)
    P6(0), P6(1), P6(1), P6(2)
#undef P2
#undef P4
#undef P6
};
#define POP8(x) ((unsigned)POP_READ(&pop_table[(uint8_t)(x)]))
#define POP32(x) \
  (POP8((x) >> 24) + POP8(((x) >> 16) & 0xFFu) + POP8(((x) >> 8) & 0xFFu) + POP8((x) & 0xFFu))
#elif TONETAB_DETECTOR_POPCOUNT == 3
static unsigned pop8(uint8_t x) {
  x = (uint8_t)(x - ((x >> 1) & 0x55u));
  x = (uint8_t)((x & 0x33u) + ((x >> 2) & 0x33u));
  return (unsigned)((x + (x >> 4)) & 0x0Fu);
}
#if DIRECT_WORDS
/* Byte-wise sums first, reduced by shifts (no multiply). */
static unsigned pop32(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  x += x >> 8;
  x += x >> 16;
  return (unsigned)(x & 0x3Fu);
}
#define POP32(x) pop32((uint32_t)(x))
#endif
#define POP8(x) pop8((uint8_t)(x))
#else
#error "TONETAB_DETECTOR_POPCOUNT is 1, 2 or 3"
#endif

/* The word paths apart from tonetab_bank_word, so that its own stays short;
 * the bit step inlined, so that a single detector's is a table's alone. */
#if defined(__GNUC__)
#define NOINLINE __attribute__((noinline))
#define ALWAYS_INLINE __inline__ __attribute__((always_inline))
#else
#define NOINLINE
#define ALWAYS_INLINE
#endif

static uint16_t window_of(unsigned length) {
  return (uint16_t)(length == 0u || length > TONETAB_TABLE_BITS ? TONETAB_TABLE_BITS : length);
}

/* Bit 0: every table at a multiple of 4 bytes; bit 1: the counts too. */
#define TABLES_ALIGNED 1u
#define COUNTS_ALIGNED 2u
static uint16_t words_of(const unsigned char *const *tables, const tonetab_counts *counts, size_t count) {
  size_t i;
  for (i = 0; i < count; ++i)
    if (((uintptr_t)tables[i] & 3u) != 0u) return 0;
  return (uint16_t)(TABLES_ALIGNED | (((uintptr_t)counts & 3u) == 0u ? COUNTS_ALIGNED : 0u));
}

/* Input bit `taken` of the window against every table. */
ALWAYS_INLINE static void take_bit(const tonetab_bank *b, unsigned taken, unsigned bit) {
  const unsigned shift = 7u - (taken & 7u), at = taken >> 3;
  size_t i;
  for (i = 0; i < b->count; ++i) {
    const unsigned char *p = b->tables[i] + at;
    tonetab_counts *c = &b->counts[i];
    c->sine = (uint16_t)(c->sine + (((unsigned)READ(p) >> shift ^ bit) & 1u));
    c->cosine = (uint16_t)(c->cosine + (((unsigned)READ(p + HALF_BYTES) >> shift ^ bit) & 1u));
  }
}

/* Input bits [taken, taken + 8) against every table, taken a multiple of 8. */
static void take_byte(const tonetab_bank *b, unsigned taken, uint8_t bits) {
  const unsigned at = taken >> 3;
  size_t i;
  for (i = 0; i < b->count; ++i) {
    const unsigned char *p = b->tables[i] + at;
    tonetab_counts *c = &b->counts[i];
    c->sine = (uint16_t)(c->sine + POP8(READ(p) ^ bits));
    c->cosine = (uint16_t)(c->cosine + POP8(READ(p + HALF_BYTES) ^ bits));
  }
}

/* The top n bits of a byte or word of `size` bits, one at a time: the end
 * of a window that stops inside it. */
static void take_bits(const tonetab_bank *b, unsigned taken, uint32_t bits, unsigned size, unsigned n) {
  unsigned i;
  for (i = 0; i < n; ++i) take_bit(b, taken + i, (unsigned)(bits >> (size - 1u - i)) & 1u);
}

#if DIRECT_WORDS
typedef uint32_t __attribute__((may_alias, aligned(4))) table_word;

/* Input bits [taken, taken + 32) against tables at multiples of 4 bytes:
 * the input's bytes reversed once, so that a table's word read as it lies
 * in memory lines up with it. */
NOINLINE static void take_word_direct(const tonetab_bank *b, unsigned taken, uint32_t bits) {
  const uint32_t in = __builtin_bswap32(bits);
  const unsigned at = (taken >> 5);
  const unsigned char *const *t = b->tables;
  tonetab_counts *c = b->counts, *const end = c + b->count;
  for (; c != end; ++c, ++t) {
    const table_word *p = (const table_word *)(const void *)*t + at;
    c->sine = (uint16_t)(c->sine + POP32(p[0] ^ in));
    c->cosine = (uint16_t)(c->cosine + POP32(p[HALF_BYTES / 4u] ^ in));
  }
}
#endif

/* Input bits [taken, taken + 32) against every table, a byte at a time. */
NOINLINE static void take_word_bytes(const tonetab_bank *b, unsigned taken, uint32_t bits) {
  const uint8_t b0 = (uint8_t)(bits >> 24), b1 = (uint8_t)(bits >> 16), b2 = (uint8_t)(bits >> 8), b3 = (uint8_t)bits;
  const unsigned at = taken >> 3;
  size_t i;
  for (i = 0; i < b->count; ++i) {
    const unsigned char *p = b->tables[i] + at, *q = p + HALF_BYTES;
    tonetab_counts *c = &b->counts[i];
    c->sine = (uint16_t)(c->sine + POP8(READ(p) ^ b0) + POP8(READ(p + 1) ^ b1) + POP8(READ(p + 2) ^ b2) +
                         POP8(READ(p + 3) ^ b3));
    c->cosine = (uint16_t)(c->cosine + POP8(READ(q) ^ b0) + POP8(READ(q + 1) ^ b1) + POP8(READ(q + 2) ^ b2) +
                           POP8(READ(q + 3) ^ b3));
  }
}

static void take_word(const tonetab_bank *b, unsigned taken, uint32_t bits) {
#if DIRECT_WORDS
  if (b->words & TABLES_ALIGNED) {
    take_word_direct(b, taken, bits);
    return;
  }
#endif
  take_word_bytes(b, taken, bits);
}

void tonetab_bank_init(tonetab_bank *b, const unsigned char *const *tables, size_t count, tonetab_counts *counts,
                       unsigned length) {
  b->tables = tables;
  b->counts = counts;
  b->count = count;
  b->length = window_of(length);
  b->words = words_of(tables, counts, count);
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
  if (b->taken < b->length) {
    take_bit(b, b->taken, bit & 1u);
    ++b->taken;
  }
  return b->taken == b->length;
}

int tonetab_bank_byte(tonetab_bank *b, uint8_t bits) {
  const unsigned taken = b->taken;
  unsigned left;
  if (taken >= b->length) return 1;
  TONETAB_DETECTOR_CHECK((taken & 7u) == 0u);
  left = b->length - taken;
  if (left >= 8u) {
    take_byte(b, taken, bits);
    left = 8u;
  } else {
    take_bits(b, taken, bits, 8u, left);
  }
  b->taken = (uint16_t)(taken + left);
  return b->taken == b->length;
}

/* The end of a window inside a word: its whole bytes, then bits. */
NOINLINE static int take_word_tail(tonetab_bank *b, uint32_t bits) {
  const unsigned taken = b->taken, left = b->length - taken;
  unsigned i;
  if (taken >= b->length) return 1;
  TONETAB_DETECTOR_CHECK((taken & 31u) == 0u);
  for (i = 0; i + 8u <= left; i += 8u) take_byte(b, taken + i, (uint8_t)(bits >> (24u - i)));
  take_bits(b, taken + i, bits << i, 32u, left - i);
  b->taken = (uint16_t)(taken + left);
  return 1;
}

int BANK_WORD(tonetab_bank *b, uint32_t bits) {
  const unsigned taken = b->taken, length = b->length;
  if (taken + 32u > length) return take_word_tail(b, bits);
  TONETAB_DETECTOR_CHECK((taken & 31u) == 0u);
  take_word(b, taken, bits);
  b->taken = (uint16_t)(taken + 32u);
  return taken + 32u == length;
}

/* Equal bits minus differing bits: 512 taken with 100 differing gives 312, and all differing gives
   -512. */
static int16_t count_of(unsigned taken, unsigned differ) { return (int16_t)((int)taken - 2 * (int)differ); }

static uint32_t power_of(int16_t s, int16_t k) {
  /* Widening before the multiplication matters where int has 16 bits. The squares are added
     unsigned because two of 2^30 would overflow int32_t. */
  return (uint32_t)((int32_t)s * s) + (uint32_t)((int32_t)k * k);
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

/* One table: a bank of one over the detector's own fields. */
static void bank_of(tonetab_bank *b, tonetab_detector *d) {
  b->tables = &d->table;
  b->counts = &d->counts;
  b->count = 1u;
  b->taken = d->taken;
  b->length = d->length;
  b->words = words_of(&d->table, &d->counts, 1u);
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

int tonetab_detector_bit(tonetab_detector *d, unsigned bit) {
  if (d->taken < d->length) {
    tonetab_bank b;
    b.tables = &d->table;
    b.counts = &d->counts;
    b.count = 1u;
    take_bit(&b, d->taken, bit & 1u);
    ++d->taken;
  }
  return d->taken == d->length;
}

int tonetab_detector_byte(tonetab_detector *d, uint8_t bits) {
  tonetab_bank b;
  int full;
  bank_of(&b, d);
  full = tonetab_bank_byte(&b, bits);
  d->taken = b.taken;
  return full;
}

int tonetab_detector_word(tonetab_detector *d, uint32_t bits) {
  tonetab_bank b;
  int full;
  bank_of(&b, d);
  full = tonetab_bank_word(&b, bits);
  d->taken = b.taken;
  return full;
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
