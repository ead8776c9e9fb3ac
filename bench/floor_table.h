/* The table the floor programs write: a table's size and shape (130 CR LF
 * lines, 1,414 bytes with the default label), and its file name. */
#ifndef FLOOR_TABLE_H
#define FLOOR_TABLE_H

#include <stddef.h>
#include <stdio.h>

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

#endif
