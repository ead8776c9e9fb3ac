/* The detector's bank over the set's index, and a float passed in
 * registers: the image links only when everything in it uses the same
 * float ABI. The tables' declarations carry their placement; a C set is
 * aligned to 4 unless told otherwise. */
#include <tonetab/detector.h>

#include "plain/1000.h"
#include "tones/index.h"

/* The declaration carries the set's ALIGN. */
_Static_assert(__alignof__(tone_1000) == 64, "tone_1000 is declared 64-byte aligned");
_Static_assert(__alignof__(plain_1000) == 4, "plain_1000 is declared 4-byte aligned");

static float scaled(float response) { return response * 0.5f; }

int main(void) {
  static tonetab_counts counts[tones_COUNT];
  tonetab_bank bank;
  tonetab_best best;
  unsigned i;
  tonetab_bank_init(&bank, tones_tables, tones_COUNT, counts, 512);
  /* By words, which the detector's assembly for this core takes. */
  for (i = 0; i < 64u; i += 4u) {
    const unsigned char *p = tones_tables[1] + i;
    tonetab_bank_word(&bank, (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
  }
  tonetab_bank_strongest(&bank, TONETAB_THRESHOLD(900, 512), &best);
  return best.index == 1u && scaled((float)best.power) > 0.0f && plain_1000[0] == tone_1000[0] ? 0 : 1;
}
