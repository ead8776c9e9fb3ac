/* The C tables come in as headers; the others from tables.S. Every table is
   referenced, so that the image keeps it. */
#include "1500.h"
#include "1501.h"
#include "1502.h"

extern const unsigned char tone_gas_1480[128], tone_gas_1481[128], tone_gas_1482[128];
extern const unsigned char tone_bin_a[128], tone_bin_b[128], tone_bin_c[128];

const unsigned char *const firmware_tables[] = {
    tone_gas_1480, tone_gas_1481, tone_gas_1482, tone_c_1500, tone_c_1501,
    tone_c_1502,   tone_bin_a,    tone_bin_b,    tone_bin_c,
};

int main(void) {
  unsigned sum = 0;
  unsigned i;
  for (i = 0; i < sizeof firmware_tables / sizeof firmware_tables[0]; ++i) sum += firmware_tables[i][0];
  return (int)(sum & 1u);
}
