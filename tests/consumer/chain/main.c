/* Prints the tables of the frequencies on the command line, chosen through
   the two C sets' indexes, then the tables of the other sets by name, each
   as "<name>=<hex bytes>". */
#include <stdio.h>
#include <stdlib.h>

#include "tones_8k/index.h"
#include "tones_c/index.h"
#include "tones_c/1500.h" /* again */

extern const unsigned char tone_1481[128], tone_1482[128], raw_a_1548[128], raw_b_1548[128];
const unsigned char *other_table(void);

static void print(const char *name, const unsigned char *table) {
  unsigned i;
  printf("%s=", name);
  for (i = 0; i < 128; ++i) printf("%02x", table[i]);
  printf("\n");
}

static const unsigned char *find(const unsigned short *freqs, const unsigned char *const *tables, unsigned count,
                                 unsigned long freq) {
  unsigned i;
  for (i = 0; i < count; ++i)
    if (freqs[i] == freq) return tables[i];
  return NULL;
}

int main(int argc, char **argv) {
  int i;
  for (i = 1; i < argc; ++i) {
    unsigned long freq = strtoul(argv[i], NULL, 10);
    const unsigned char *table = find(tones_c_freqs, tones_c_tables, tones_c_COUNT, freq);
    if (table == NULL) table = find(tones_8k_freqs, tones_8k_tables, tones_8k_COUNT, freq);
    if (table == NULL) return 2;
    print(argv[i], table);
  }
  printf("counts=%u,%u steps=%u,%u\n", (unsigned)tones_c_COUNT, (unsigned)tones_8k_COUNT, (unsigned)tones_c_STEP,
         (unsigned)tones_8k_STEP);
  print("tc_1500", tc_1500);
  print("other", other_table());
  print("tone_1481", tone_1481);
  print("tone_1482", tone_1482);
  print("raw_a_1548", raw_a_1548);
  print("raw_b_1548", raw_b_1548);
  return 0;
}
