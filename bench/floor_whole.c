/* The system-call floor of a sweep whose tables appear under their names
 * only when whole: for every frequency an unnamed file in the directory
 * (O_TMPFILE), one write, a link into place, close. Where the previous name
 * existed, the earlier table is looked at and deleted first (lstat, unlink);
 * where it did not, the link comes first and only a name found taken costs
 * the lstat and unlink, and a second link. No stdio, no maths, no console.
 *
 *   floor_whole BEG END STEP
 *
 * Exit status: 0 when every file was written, 1 on a bad argument, 5 when a
 * file could not be written. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "floor_table.h"

static int Link(int fd, const char *name) { return linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH); }

int main(int argc, char **argv) {
  long beg, end, step;
  if (!FloorRange(argc, argv, "floor_whole", &beg, &end, &step)) return 1;
  const size_t len = FloorTable();
  char name[32];
  int lastWasFree = 1;
  struct stat st;
  for (long f = beg; f <= end; f += step) {
    FloorName(name, f);
    int existed = 0;
    if (!lastWasFree && lstat(name, &st) == 0) existed = unlink(name) == 0;
    const int fd = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return 5;
    if (write(fd, floorTable, len) != (ssize_t)len) return 5;
    if (Link(fd, name) != 0) {
      if (errno != EEXIST || lstat(name, &st) != 0 || unlink(name) != 0 || Link(fd, name) != 0) return 5;
      existed = 1;
    }
    lastWasFree = !existed;
    if (close(fd) != 0) return 5;
  }
  return 0;
}
