/* The I/O floor of a sweep: for every frequency BEG, BEG+STEP, ... END it
 * deletes, creates, writes and closes a file of a table's size and shape
 * (130 CR LF lines, 1,414 bytes with the default label) through stdio, and
 * computes nothing. A sweep cannot cost less than this.
 *
 *   floor BEG END STEP
 *
 * Exit status: 0 when every file was written, 1 on a bad argument, 5 when a
 * file could not be written. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "floor_table.h"

int main(int argc, char **argv) {
  long beg, end, step;
  if (!FloorRange(argc, argv, "floor", &beg, &end, &step)) return 1;
  const size_t tableLen = FloorTable();

  char name[32];
  for (long f = beg; f <= end; f += step) {
    FloorName(name, f);
    unlink(name);
    FILE *out = fopen(name, "wb");
    if (out == NULL) return 5;
    const int ok = fwrite(floorTable, 1, tableLen, out) == tableLen;
    if (fclose(out) != 0 || !ok) return 5;
  }
  return 0;
}
