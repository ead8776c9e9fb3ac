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
  long beg, end, step;
  if (!FloorRange(argc, argv, "floor_syscalls", &beg, &end, &step)) return 1;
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
