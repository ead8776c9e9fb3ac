/* tonetab_detector: the one-bit correlator of tonetab's tables, for firmware.
 *
 * A table is 128 bytes: bytes 0..63 hold 512 one-bit samples of its tone's
 * sine, bytes 64..127 512 of its cosine, the earliest sample of each byte in
 * bit 7. The input is one bit per sample (1 where the hard-limited input is
 * positive: a comparator pin, or the sign of ADC samples), taken at the
 * table's own sampling period. Over a window of the first `length` samples
 * (at most 512) the detector counts the input bits that differ from the
 * table's sine bits (d_s) and from its cosine bits (d_c), and answers
 *
 *   Cs = n - 2 d_s,   Cc = n - 2 d_c,   P = Cs^2 + Cc^2
 *
 * where n is the number of bits taken so far (n = 512 over a whole table:
 * Cs and Cc are then exactly the agreement counts of tonetab-response, and
 * its response R = sqrt(P) / 512). A window passes when P >= threshold, an
 * integer: TONETAB_THRESHOLD(milli, length) turns a response R (in
 * thousandths) into one, so R is never computed.
 *
 * Input comes one bit at a time, or 8 or 32 to a word with the earliest bit
 * highest (bit 7 or bit 31); a word must start at a multiple of its size
 * within the window. Every call takes the bits up to the window's end and
 * ignores the rest; it answers 1 when the window is full.
 *
 * C99, freestanding: no heap, no library calls, no floating point. The
 * state is the caller's; tables are borrowed and read through
 * TONETAB_DETECTOR_READ(p) (default *(p); define it, say, as pgm_read_byte(p)
 * for tables in AVR program memory, before including this header and when
 * compiling detector.c). TONETAB_DETECTOR_POPCOUNT chooses the population
 * count: 1 the compiler's builtin (an instruction where there is one), 2 a
 * 256-byte table, 3 shifts and adds; default 1 where the target has the
 * instruction, 3 on AVR (the table would cost RAM there) and on ARMv7 and
 * later (fewer instructions there), else 2 (ARMv6-M, say).
 *
 * Sizes (bytes): tonetab_detector 10 on AVR, 12 on 32-bit targets, 16 on
 * 64-bit hosts; tonetab_bank 10 / 16 / 32, plus 4 per table of counts
 * (tonetab_counts) in an array the caller provides.
 */
#ifndef TONETAB_DETECTOR_H
#define TONETAB_DETECTOR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Samples per table half, and the largest window. */
#define TONETAB_TABLE_BITS 512u

/* The least P of a response of at least milli / 1000 over a window of
 * length bits: ceil((milli * length / 1000)^2). A constant expression for
 * constant arguments (milli 0..1414, length 1..512). */
#define TONETAB_THRESHOLD(milli, length) \
  ((uint32_t)((((unsigned long long)(milli) * (length)) * ((unsigned long long)(milli) * (length)) + 999999ull) / 1000000ull))

/* The differing-bit counts of one table over the current window. */
typedef struct tonetab_counts {
  uint16_t sine;   /* d_s */
  uint16_t cosine; /* d_c */
} tonetab_counts;

/* One table. */
typedef struct tonetab_detector {
  const unsigned char *table; /* borrowed, 128 bytes */
  uint16_t taken;             /* bits of the window taken, 0..length */
  uint16_t length;            /* window length, 1..512 */
  tonetab_counts counts;
} tonetab_detector;

/* Starts d on table (borrowed) with a window of length bits (taken as 512
 * when 0 or above 512). */
void tonetab_detector_init(tonetab_detector *d, const unsigned char *table, unsigned length);
/* Starts a new window: the counts to zero. */
void tonetab_detector_restart(tonetab_detector *d);
/* Takes one input bit (bit & 1), 8 (bit 7 first) or 32 (bit 31 first). */
int tonetab_detector_bit(tonetab_detector *d, unsigned bit);
int tonetab_detector_byte(tonetab_detector *d, uint8_t bits);
int tonetab_detector_word(tonetab_detector *d, uint32_t bits);
/* Cs, Cc and P over the bits taken so far. */
int16_t tonetab_detector_cs(const tonetab_detector *d);
int16_t tonetab_detector_cc(const tonetab_detector *d);
uint32_t tonetab_detector_power(const tonetab_detector *d);
/* 1 when P >= threshold. */
int tonetab_detector_passes(const tonetab_detector *d, uint32_t threshold);

/* Several tables over one input: every table of a set, say (its index's
 * <SET>_tables and <SET>_COUNT). */
typedef struct tonetab_bank {
  const unsigned char *const *tables; /* borrowed, count tables */
  tonetab_counts *counts;             /* the caller's, count entries */
  size_t count;
  uint16_t taken;
  uint16_t length;
} tonetab_bank;

/* The strongest table of a bank's window. */
typedef struct tonetab_best {
  size_t index;   /* into tables: the first of the largest P */
  int16_t cs;
  int16_t cc;
  uint32_t power; /* P */
  int passes;     /* P >= threshold */
} tonetab_best;

/* Starts b on tables[0..count-1] with counts[0..count-1] (both borrowed)
 * and a window of length bits (512 when 0 or above 512). */
void tonetab_bank_init(tonetab_bank *b, const unsigned char *const *tables, size_t count, tonetab_counts *counts,
                       unsigned length);
void tonetab_bank_restart(tonetab_bank *b);
int tonetab_bank_bit(tonetab_bank *b, unsigned bit);
int tonetab_bank_byte(tonetab_bank *b, uint8_t bits);
int tonetab_bank_word(tonetab_bank *b, uint32_t bits);
/* Cs, Cc and P of table i over the bits taken so far. */
int16_t tonetab_bank_cs(const tonetab_bank *b, size_t i);
int16_t tonetab_bank_cc(const tonetab_bank *b, size_t i);
uint32_t tonetab_bank_power(const tonetab_bank *b, size_t i);
/* The strongest table so far and whether it passes threshold; returns
 * best->passes (0 for an empty bank). */
int tonetab_bank_strongest(const tonetab_bank *b, uint32_t threshold, tonetab_best *best);

#ifdef __cplusplus
}
#endif

#endif
