/* The cases of the detector's check (written by detector_export). */
#ifndef CASES_H
#define CASES_H

#include <stdint.h>

#ifndef CASE_DATA
#define CASE_DATA
#endif
/* Tables at a multiple of 4 bytes, as the detector reads them fastest. */
#if defined(__GNUC__)
#define CASE_ALIGNED __attribute__((aligned(4)))
#else
#define CASE_ALIGNED
#endif
#define CASE_SETS 3

struct case_set {
  int first_table, tables, first_input, inputs;
  long first_expected; /* into case_expected: Cs, Cc per table per input */
  unsigned beg_freq;
};

extern const unsigned char case_tables[][128] CASE_ALIGNED CASE_DATA;
extern const unsigned char case_inputs[][64] CASE_DATA;
extern const int16_t case_expected[] CASE_DATA;
extern const struct case_set case_sets[CASE_SETS];

#endif
