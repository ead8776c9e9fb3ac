/* The detector over windows of every kind of length, fed by bits, bytes
 * and words mixed, against counts taken bit by bit from the definition
 * (which check.c holds to the response model over 512 bits): a bank of up to
 * BANK tables of each set, the single detector on each of them, the bank
 * with its counts off a multiple of 4 bytes (no assembly then), and, where
 * tables can be copied, the same tables at an odd address (read a byte at a
 * time). Also: input past the window's end changes nothing. */
#include "check.h"

#include "cases.h"
#include "out_number.h"
#include "tonetab/detector.h"

#ifndef CASE_READ8
#define CASE_READ8(p) (*(p))
#endif
#ifndef WINDOW_INPUTS
#define WINDOW_INPUTS 2
#endif

#define BANK 8

static const unsigned lengths[] = {1, 7, 8, 9, 31, 33, 100, 192, 511, 512};
#define LENGTHS (sizeof lengths / sizeof lengths[0])

/* How a window is fed: 0 bits, 1 bytes, 2 words (each where it may start,
 * else bits), 3 and up mixed, drawn from a generator seeded with the kind. */
#define FEEDS 6

static unsigned char bit_of(const unsigned char *bytes, unsigned i) { return (unsigned char)((bytes[i >> 3] >> (7u - (i & 7u))) & 1u); }

/* Differing bits of the first n input bits against a table half (the
 * definition: one bit at a time). */
static unsigned differ(const unsigned char *table, unsigned half, const unsigned char *in, unsigned n) {
  unsigned i, d = 0;
  for (i = 0; i < n; ++i) {
    const unsigned t = ((unsigned)CASE_READ8(table + half + (i >> 3)) >> (7u - (i & 7u))) & 1u;
    d += t ^ bit_of(in, i);
  }
  return d;
}

static uint32_t word_at(const unsigned char *in, unsigned i) {
  return ((uint32_t)in[i >> 3] << 24) | ((uint32_t)in[(i >> 3) + 1] << 16) | ((uint32_t)in[(i >> 3) + 2] << 8) |
         in[(i >> 3) + 3];
}

/* The next step's size for feed kind f at bit t: 32, 8 or 1. */
static unsigned step_of(unsigned f, unsigned t, uint32_t *seed) {
  unsigned pick;
  if (f == 0) return 1u;
  if (f == 1) return (t & 7u) == 0u ? 8u : 1u;
  if (f == 2) return (t & 31u) == 0u ? 32u : 1u;
  *seed = *seed * 1103515245u + 12345u;
  pick = (unsigned)(*seed >> 16) % 3u;
  if (pick == 2u && (t & 31u) == 0u) return 32u;
  if (pick >= 1u && (t & 7u) == 0u) return 8u;
  return 1u;
}

/* Feeds in[] to the bank (single == 0) or to the detector, by feed f, until
 * the call says the window is full, then one more of each step size; the
 * answers must be 0 before the end and 1 from it on. Returns 1 when an
 * answer was wrong. */
static int feed(tonetab_bank *b, tonetab_detector *d, const unsigned char *in, unsigned length, unsigned f) {
  uint32_t seed = f;
  unsigned t = 0, wrong = 0, extra;
  while (t < length) {
    const unsigned step = step_of(f, t, &seed);
    int full;
    if (step == 32u) {
      full = b ? tonetab_bank_word(b, word_at(in, t)) : tonetab_detector_word(d, word_at(in, t));
    } else if (step == 8u) {
      full = b ? tonetab_bank_byte(b, in[t >> 3]) : tonetab_detector_byte(d, in[t >> 3]);
    } else {
      full = b ? tonetab_bank_bit(b, bit_of(in, t)) : tonetab_detector_bit(d, bit_of(in, t));
    }
    t += step;
    if (full != (t >= length)) wrong = 1;
  }
  /* Past the end: ignored, and the window stays full. */
  for (extra = 0; extra < 3u; ++extra) {
    const int full = extra == 0 ? (b ? tonetab_bank_word(b, 0xFFFFFFFFu) : tonetab_detector_word(d, 0xFFFFFFFFu))
                     : extra == 1 ? (b ? tonetab_bank_byte(b, 0x5Au) : tonetab_detector_byte(d, 0x5Au))
                                  : (b ? tonetab_bank_bit(b, 1u) : tonetab_detector_bit(d, 1u));
    if (!full) wrong = 1;
  }
  return (int)wrong;
}

unsigned long check_windows(void (*out)(const char *)) {
  static const unsigned char *tables[BANK];
  static tonetab_counts aligned_counts[BANK];
#if defined(__GNUC__)
  /* Counts at 2 bytes past a multiple of 4. */
  static struct {
    uint16_t before;
    tonetab_counts counts[BANK];
  } __attribute__((aligned(4))) off;
#endif
#ifndef TONETAB_DETECTOR_READ
  static unsigned char odd_copy[BANK][132];
  static const unsigned char *odd[BANK];
#endif
  unsigned long checked = 0, wrong = 0;
  int s;
  for (s = 0; s < CASE_SETS; ++s) {
    const struct case_set *set = &case_sets[s];
    const int n = set->tables < BANK ? set->tables : BANK;
    int k, x;
    unsigned li, f;
    for (k = 0; k < n; ++k) tables[k] = case_tables[set->first_table + (k * set->tables) / n];
#ifndef TONETAB_DETECTOR_READ
    for (k = 0; k < n; ++k) {
      unsigned i;
      for (i = 0; i < 128u; ++i) odd_copy[k][1 + i] = tables[k][i];
      odd[k] = &odd_copy[k][1];
    }
#endif
    for (x = 0; x < WINDOW_INPUTS && x < set->inputs; ++x) {
      unsigned char in[68];
      unsigned i;
      for (i = 0; i < 64u; ++i) in[i] = CASE_READ8(&case_inputs[set->first_input + x * (set->inputs / WINDOW_INPUTS)][i]);
      for (i = 64u; i < 68u; ++i) in[i] = 0u;
      for (li = 0; li < LENGTHS; ++li) {
        const unsigned length = lengths[li];
        for (f = 0; f < FEEDS; ++f) {
          int copy;
          /* 0 as they are, 1 the counts moved, 2 the tables at an odd address. */
          for (copy = 0; copy < 3; ++copy) {
            tonetab_bank bank;
            tonetab_counts *counts = aligned_counts;
            const unsigned char *const *bank_tables = tables;
            if (copy == 1) {
#if defined(__GNUC__)
              counts = off.counts;
#else
              continue;
#endif
            }
            if (copy == 2) {
#ifndef TONETAB_DETECTOR_READ
              bank_tables = odd;
#else
              continue;
#endif
            }
            tonetab_bank_init(&bank, bank_tables, (size_t)n, counts, length);
            wrong += (unsigned long)feed(&bank, 0, in, length, f);
            for (k = 0; k < n; ++k) {
              const int cs = (int)length - 2 * (int)differ(tables[k], 0u, in, length);
              const int cc = (int)length - 2 * (int)differ(tables[k], 64u, in, length);
              if (tonetab_bank_cs(&bank, (size_t)k) != cs || tonetab_bank_cc(&bank, (size_t)k) != cc) ++wrong;
              ++checked;
              if (copy == 0) {
                tonetab_detector one;
                tonetab_detector_init(&one, tables[k], length);
                wrong += (unsigned long)feed(0, &one, in, length, f);
                if (tonetab_detector_cs(&one) != cs || tonetab_detector_cc(&one) != cc) ++wrong;
                ++checked;
              }
            }
            /* A restarted window counts afresh. */
            if (li == 0 && f == 0) {
              tonetab_bank_restart(&bank);
              wrong += (unsigned long)feed(&bank, 0, in, length, FEEDS - 1u);
              for (k = 0; k < n; ++k) {
                const int cs = (int)length - 2 * (int)differ(tables[k], 0u, in, length);
                if (tonetab_bank_cs(&bank, (size_t)k) != cs) ++wrong;
              }
            }
          }
        }
      }
    }
  }
  out("windows: ");
  out_number(out, checked);
  out(" counts, ");
  out_number(out, wrong);
  out(" wrong\n");
  return wrong;
}
