/* The detector's bank over the set's index, and a float passed in
 * registers: the image links only when everything in it uses the same
 * float ABI. The tables' declarations carry their placement. */
#include <tonetab/detector.h>

#include "tones/index.h"

/* The declaration carries the set's ALIGN. */
_Static_assert(__alignof__(tone_1000) == 64, "tone_1000 is declared 64-byte aligned");

static float scaled(float response) { return response * 0.5f; }

int main(void) {
  static tonetab_counts counts[tones_COUNT];
  tonetab_bank bank;
  tonetab_best best;
  unsigned i;
  tonetab_bank_init(&bank, tones_tables, tones_COUNT, counts, 512);
  for (i = 0; i < 64u; ++i) tonetab_bank_byte(&bank, tones_tables[1][i]);
  tonetab_bank_strongest(&bank, TONETAB_THRESHOLD(900, 512), &best);
  return best.index == 1u && scaled((float)best.power) > 0.0f ? 0 : 1;
}
