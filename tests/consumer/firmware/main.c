/* The C tables come in as headers (defined once, in the set's library); the
   GNU as ones from tables.S, reached through their index; the raw ones from
   tables.S. Every table is referenced, so that the image keeps it. */
#include "tones_c/1500.h"
#include "tones_c/1501.h"
#include "tones_c/1502.h"
#include "tones_gas/index.h"

extern const unsigned char tone_bin_a[128], tone_bin_b[128], tone_bin_c[128];

const unsigned char *const firmware_tables[] = {
    tone_c_1500, tone_c_1501, tone_c_1502, tone_bin_a, tone_bin_b, tone_bin_c,
};

int main(void) {
  unsigned sum = 0;
  unsigned i;
  for (i = 0; i < sizeof firmware_tables / sizeof firmware_tables[0]; ++i) sum += firmware_tables[i][0];
  for (i = 0; i < tones_gas_COUNT; ++i) sum += tones_gas_tables[i][0] + tones_gas_freqs[i];
  return (int)(sum & 1u);
}
