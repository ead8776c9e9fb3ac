/* Each table's own sine bits, as the input of a 512-bit window, through the
   bank over the set's index: the strongest table must be that one, at its
   place in frequency order, and pass. Prints one line per table; status 0
   when every one does. */
#include <stdio.h>

#include "tones_8k/index.h"
#include <tonetab/detector.h>

int main(void) {
  static tonetab_counts counts[tones_8k_COUNT];
  const uint32_t threshold = TONETAB_THRESHOLD(900u, 512u);
  unsigned k, i, failed = 0;
  for (k = 0; k < tones_8k_COUNT; ++k) {
    tonetab_bank bank;
    tonetab_best best;
    tonetab_bank_init(&bank, tones_8k_tables, tones_8k_COUNT, counts, 512u);
    for (i = 0; i < 64u; ++i) tonetab_bank_byte(&bank, tones_8k_tables[k][i]);
    tonetab_bank_strongest(&bank, threshold, &best);
    printf("%u Hz: strongest %u Hz, Cs %d, Cc %d, %s\n", (unsigned)tones_8k_freqs[k],
           (unsigned)tones_8k_freqs[best.index], best.cs, best.cc, best.passes ? "passes" : "fails");
    if (best.index != k || !best.passes || tones_8k_freqs[k] != tones_8k_BEG_FREQ + k * tones_8k_STEP) failed = 1;
  }
  return (int)failed;
}
