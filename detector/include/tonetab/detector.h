/* tonetab_detector: the one-bit correlator of tonetab's tables, for firmware.
 *
 * A table is 128 bytes: bytes 0..63 hold 512 one-bit samples of its tone's
 * sine, bytes 64..127 512 of its cosine, the earliest sample of each byte in
 * bit 7. The input is one bit per sample (1 where the hard-limited input is
 * positive), taken at the table's own sampling period. Over a window of the
 * first `length` samples (at most 512) the detector counts the input bits
 * that differ from the table's sine bits (d_s) and from its cosine bits
 * (d_c), and answers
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
 * highest (bit 7 or bit 31). A byte must start at a multiple of 8 bits into
 * the window and a word at a multiple of 32 (checked in a debug build, see
 * docs/detector.md); bits past the window's end are ignored.
 *
 * Tables are borrowed and only read. Where every table of a bank lies at a
 * multiple of 4 bytes, words are read from them 32 bits at a time; other
 * tables are read a byte at a time and give the same counts, more slowly.
 *
 * C99, freestanding: no heap, no library calls, no floating point. The
 * state is the caller's. How detector.c is built (population count, table
 * reads, assembly, checks) is in docs/detector.md.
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

/* Starts d on table with a window of length bits.
 * @param d       the caller's state, written whole
 * @param table   128 bytes, borrowed for as long as d is used
 * @param length  the window, 1..512 bits; 0 or above 512 is taken as 512 */
void tonetab_detector_init(tonetab_detector *d, const unsigned char *table, unsigned length);

/* Starts a new window on the same table: no bits taken, the counts zero.
 * @param d  a detector started with tonetab_detector_init */
void tonetab_detector_restart(tonetab_detector *d);

/* Takes one input bit (bit & 1).
 * @param d    the detector
 * @param bit  the input bit in bit 0; the other bits are ignored
 * @return 1 when the window is full (after this bit or before it), else 0 */
int tonetab_detector_bit(tonetab_detector *d, unsigned bit);

/* Takes 8 input bits, bit 7 first, at a multiple of 8 bits into the window.
 * @param d     the detector
 * @param bits  the input bits
 * @return 1 when the window is full, else 0 */
int tonetab_detector_byte(tonetab_detector *d, uint8_t bits);

/* Takes 32 input bits, bit 31 first, at a multiple of 32 bits into the
 * window.
 * @param d     the detector
 * @param bits  the input bits
 * @return 1 when the window is full, else 0 */
int tonetab_detector_word(tonetab_detector *d, uint32_t bits);

/* @param d  the detector
 * @return Cs over the bits taken so far, -512..512 */
int16_t tonetab_detector_cs(const tonetab_detector *d);

/* @param d  the detector
 * @return Cc over the bits taken so far, -512..512 */
int16_t tonetab_detector_cc(const tonetab_detector *d);

/* @param d  the detector
 * @return P = Cs^2 + Cc^2 over the bits taken so far, 0..524288 */
uint32_t tonetab_detector_power(const tonetab_detector *d);

/* @param d          the detector
 * @param threshold  the least P that passes (TONETAB_THRESHOLD)
 * @return 1 when P >= threshold, else 0 */
int tonetab_detector_passes(const tonetab_detector *d, uint32_t threshold);

/* Several tables over one input: every table of a set, say (its index's
 * <SET>_tables and <SET>_COUNT). */
typedef struct tonetab_bank {
  const unsigned char *const *tables; /* borrowed, count tables */
  tonetab_counts *counts;             /* the caller's, count entries */
  size_t count;
  uint16_t taken;
  uint16_t length;
  uint16_t words; /* how words are read: set by tonetab_bank_init */
} tonetab_bank;

/* The strongest table of a bank's window. */
typedef struct tonetab_best {
  size_t index;   /* into tables: the first of the largest P */
  int16_t cs;
  int16_t cc;
  uint32_t power; /* P */
  int passes;     /* P >= threshold */
} tonetab_best;

/* Starts b on a bank of tables.
 * @param b       the caller's state, written whole
 * @param tables  count pointers to 128-byte tables, borrowed (the array
 *                and the tables) for as long as b is used
 * @param count   the number of tables, 0 or more
 * @param counts  the caller's count entries, one per table, borrowed
 * @param length  the window, 1..512 bits; 0 or above 512 is taken as 512 */
void tonetab_bank_init(tonetab_bank *b, const unsigned char *const *tables, size_t count, tonetab_counts *counts,
                       unsigned length);

/* Starts a new window: no bits taken, every table's counts zero.
 * @param b  a bank started with tonetab_bank_init */
void tonetab_bank_restart(tonetab_bank *b);

/* Takes one input bit (bit & 1) into every table of the bank.
 * @param b    the bank
 * @param bit  the input bit in bit 0
 * @return 1 when the window is full, else 0 */
int tonetab_bank_bit(tonetab_bank *b, unsigned bit);

/* Takes 8 input bits, bit 7 first, at a multiple of 8 bits into the window.
 * @param b     the bank
 * @param bits  the input bits
 * @return 1 when the window is full, else 0 */
int tonetab_bank_byte(tonetab_bank *b, uint8_t bits);

/* Takes 32 input bits, bit 31 first, at a multiple of 32 bits into the
 * window.
 * @param b     the bank
 * @param bits  the input bits
 * @return 1 when the window is full, else 0 */
int tonetab_bank_word(tonetab_bank *b, uint32_t bits);

/* @param b  the bank
 * @param i  a table, 0..count-1
 * @return Cs of table i over the bits taken so far */
int16_t tonetab_bank_cs(const tonetab_bank *b, size_t i);

/* @param b  the bank
 * @param i  a table, 0..count-1
 * @return Cc of table i over the bits taken so far */
int16_t tonetab_bank_cc(const tonetab_bank *b, size_t i);

/* @param b  the bank
 * @param i  a table, 0..count-1
 * @return P of table i over the bits taken so far */
uint32_t tonetab_bank_power(const tonetab_bank *b, size_t i);

/* The strongest table so far and whether it passes.
 * @param b          the bank
 * @param threshold  the least P that passes
 * @param best       written whole: the first table of the largest P, its
 *                   Cs, Cc, P and whether P >= threshold (all 0 for an
 *                   empty bank)
 * @return best->passes */
int tonetab_bank_strongest(const tonetab_bank *b, uint32_t threshold, tonetab_best *best);

#ifdef __cplusplus
}
#endif

#endif
