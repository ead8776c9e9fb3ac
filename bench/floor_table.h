/* The table the floor programs write: a table's size and shape (130 CR LF
 * lines, 1,414 bytes with the default label), and its file name. */
#ifndef FLOOR_TABLE_H
#define FLOOR_TABLE_H

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

static char floorTable[2048];

static size_t FloorTable(void) {
  static const char head[] =
      "F_1477:\r\n;\xAF\xA5\xE0\xA8\xAE\xA4 \xA4\xA8\xE1\xAA\xE0\xA5\xE2\xA8\xA7\xA0\xE6\xA8\xA8 100 \xAC\xAA\xE1\r\n";
  size_t n = 0;
  for (const char *p = head; *p; ++p) floorTable[n++] = *p;
  for (int i = 0; i < 128; ++i)
    for (const char *p = "\t\tdb\t0c3h\r\n"; *p; ++p) floorTable[n++] = *p;
  return n;
}

static void FloorName(char *name, long f) { snprintf(name, 32, "%ld.asm", f); }

/* Reads BEG END STEP from the command line of the program called name;
 * answers 0 when they are not there or the step is below 1. */
static int FloorRange(int argc, char **argv, const char *name, long *beg, long *end, long *step) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s BEG END STEP\n", name);
    return 0;
  }
  *beg = strtol(argv[1], NULL, 10);
  *end = strtol(argv[2], NULL, 10);
  *step = strtol(argv[3], NULL, 10);
  return *step >= 1;
}

#endif
