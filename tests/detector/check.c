/* The detector against the response model's counts (cases.c): every table
 * of every set over every input, bit by bit, by bytes, by 32-bit words, and
 * as a bank, whose strongest table is checked too. Freestanding: the
 * platform gives out() and reads the case data (CASE_READ8/16). */
#include "check.h"

#include "cases.h"
#include "out_number.h"
#include "tonetab/detector.h"

#ifndef CASE_READ8
#define CASE_READ8(p) (*(p))
#define CASE_READ16(p) (*(p))
#endif

/* Bounds the two static arrays below, which hold one table pointer and one pair of counts for each
   table of the set in hand. */
#define MAX_TABLES 80


unsigned long check_cases(void (*out)(const char *)) {
  static const unsigned char *tables[MAX_TABLES];
  static tonetab_counts counts[MAX_TABLES];
  unsigned long differ = 0, checked = 0;
  int s;
  for (s = 0; s < CASE_SETS; ++s) {
    const struct case_set *set = &case_sets[s];
    unsigned long set_differ = 0;
    int n, k, i;
    for (k = 0; k < set->tables && k < MAX_TABLES; ++k) tables[k] = case_tables[set->first_table + k];
    for (n = 0; n < set->inputs; ++n) {
      unsigned char in[64];
      /* Each input has a Cs, Cc pair for every table, so with 6 tables input 3 starts 36 entries
         past first_expected. */
      const int16_t *want = case_expected + set->first_expected + 2L * set->tables * n;
      tonetab_bank bank, bytes;
      tonetab_best best;
      uint32_t most = 0;
      size_t most_at = 0;
      for (i = 0; i < 64; ++i) in[i] = CASE_READ8(&case_inputs[set->first_input + n][i]);
      /* counts is reused for every input, so the bank is set up anew before each one. */
      tonetab_bank_init(&bank, tables, (size_t)set->tables, counts, 512u);
      for (i = 0; i < 16; ++i) {
        /* The first byte goes to the top, so the bits keep the order of the bitwise run below: 12
           34 56 78 hex gives 0x12345678. */
        const uint32_t w = ((uint32_t)in[4 * i] << 24) | ((uint32_t)in[4 * i + 1] << 16) |
                           ((uint32_t)in[4 * i + 2] << 8) | in[4 * i + 3];
        tonetab_bank_word(&bank, w);
      }
      for (k = 0; k < set->tables; ++k) {
        const int16_t cs = (int16_t)CASE_READ16(&want[2 * k]), cc = (int16_t)CASE_READ16(&want[2 * k + 1]);
        /* A square is at most 2^30 and fits int32_t, but two can reach 2^31, so the sum is
           unsigned. */
        const uint32_t p = (uint32_t)((int32_t)cs * cs) + (uint32_t)((int32_t)cc * cc);
        tonetab_detector one;
        tonetab_counts single[1];
        /* Strictly greater, so a tie keeps the lowest index, and the bank must report that one
           too. */
        if (p > most || k == 0) {
          most = p;
          most_at = (size_t)k;
        }
        if (tonetab_bank_cs(&bank, (size_t)k) != cs || tonetab_bank_cc(&bank, (size_t)k) != cc) ++set_differ;
        /* one table, bit by bit */
        tonetab_detector_init(&one, tables[k], 0u);
        /* Highest bit first: i = 10 takes in[1] shifted right by 5. The wanted bit is the lowest;
           those above it are passed along unmasked. */
        for (i = 0; i < 512; ++i) tonetab_detector_bit(&one, (unsigned)(in[i >> 3] >> (7 - (i & 7))));
        if (tonetab_detector_cs(&one) != cs || tonetab_detector_cc(&one) != cc) ++set_differ;
        /* one table as a bank of one, by bytes */
        tonetab_bank_init(&bytes, &tables[k], 1u, single, 512u);
        for (i = 0; i < 64; ++i) tonetab_bank_byte(&bytes, in[i]);
        if (tonetab_bank_cs(&bytes, 0) != cs || tonetab_bank_cc(&bytes, 0) != cc) ++set_differ;
        /* One for each way of running the table. A Cs and Cc that both differ count once, and the
           strongest-table checks below add to differ but not to this total. */
        checked += 3u;
      }
      tonetab_bank_strongest(&bank, most, &best);
      if (best.index != most_at || best.power != most || !best.passes) ++set_differ;
      /* One above the highest power, so nothing may pass, while a threshold equal to it must. */
      tonetab_bank_strongest(&bank, most + 1u, &best);
      if (best.passes) ++set_differ;
    }
    out("set ");
    out_number(out, set->beg_freq);
    out(": ");
    out_number(out, (unsigned long)set->tables);
    out(" tables, ");
    out_number(out, (unsigned long)set->inputs);
    out(" inputs, ");
    out_number(out, set_differ);
    out(" differ\n");
    differ += set_differ;
  }
  out("checked ");
  out_number(out, checked);
  out(" counts, ");
  out_number(out, differ);
  out(" differ\n");
  return differ;
}
