/* The word-position rule in a debug build: a byte that starts off a
 * multiple of 8 bits or a word off a multiple of 32 trips
 * TONETAB_DETECTOR_CHECK, built here to count (detector.c compiled with
 * -DTONETAB_DETECTOR_CHECK(c)=...check_failed()); bytes and words where they
 * belong do not. Without an argument, the default check (a trap) is built:
 * given "trap", this program misplaces a word and must not return. */
#include <stdio.h>
#include <string.h>

#include "tonetab/detector.h"

static unsigned failed;
void check_failed(void) { ++failed; }

static const unsigned char table[128] __attribute__((aligned(4))) = {0x71, 0xe3};

int main(int argc, char **argv) {
  const unsigned char *tables[1] = {table};
  tonetab_counts counts[1];
  tonetab_bank b;
  tonetab_detector d;
  unsigned wrong = 0, i;
  if (argc > 1 && strcmp(argv[1], "trap") == 0) {
    tonetab_detector_init(&d, table, 0u);
    tonetab_detector_bit(&d, 1u);
    tonetab_detector_word(&d, 0u);
    puts("a misplaced word was taken");
    return 0;
  }
  /* Where they belong: 8 bits, a byte, two words, 16 bits, a word. */
  tonetab_bank_init(&b, tables, 1u, counts, 0u);
  for (i = 0; i < 8u; ++i) tonetab_bank_bit(&b, i);
  tonetab_bank_byte(&b, 0x5Au);
  for (i = 0; i < 16u; ++i) tonetab_bank_bit(&b, i);
  tonetab_bank_word(&b, 1u);
  tonetab_bank_word(&b, 2u);
  if (failed != 0u) ++wrong;
  /* Off by one bit: the byte, then the word (at 33 and 41 bits). */
  tonetab_bank_restart(&b);
  for (i = 0; i < 32u; ++i) tonetab_bank_bit(&b, i);
  tonetab_bank_bit(&b, 1u);
  tonetab_bank_byte(&b, 0x5Au);
  if (failed != 1u) ++wrong;
  tonetab_bank_word(&b, 0u);
  if (failed != 2u) ++wrong;
  /* A word 8 bits in, through the single detector. */
  tonetab_detector_init(&d, table, 0u);
  tonetab_detector_byte(&d, 0x01u);
  tonetab_detector_word(&d, 0u);
  if (failed != 3u) ++wrong;
  /* A full window ignores whatever comes, wherever. */
  tonetab_detector_init(&d, table, 3u);
  for (i = 0; i < 3u; ++i) tonetab_detector_bit(&d, 1u);
  tonetab_detector_word(&d, 0u);
  if (failed != 3u) ++wrong;
  printf("position rule: %u checks tripped, %u wrong\n", failed, wrong);
  return wrong == 0u ? 0 : 1;
}
