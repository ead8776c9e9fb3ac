/* The system-call floor of a sweep: for every frequency BEG, BEG+STEP, ...
 * END it deletes the name, creates it exclusively, writes a table-sized
 * buffer in one write and closes it. No stdio, no maths, no console. A
 * sweep that writes its tables in place cannot cost less.
 *
 *   floor_syscalls BEG END STEP
 *
 * Exit status: 0 when every file was written, 1 on a bad argument, 5 when a
 * file could not be written. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "floor_table.h"

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: floor_syscalls BEG END STEP\n");
    return 1;
  }
  const long beg = strtol(argv[1], NULL, 10), end = strtol(argv[2], NULL, 10), step = strtol(argv[3], NULL, 10);
  if (step < 1) return 1;
  const size_t len = FloorTable();
  char name[32];
  for (long f = beg; f <= end; f += step) {
    FloorName(name, f);
    unlink(name);
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return 5;
    const int ok = write(fd, floorTable, len) == (ssize_t)len;
    if (close(fd) != 0 || !ok) return 5;
  }
  return 0;
}
