/* The system-call floor of a durable sweep: every table on stable storage
 * before it gets its name, and every name before the end. The tables of a
 * batch (256) are written as unnamed files (O_TMPFILE, one write each), made
 * stable together by METHOD, then each is named as in floor_whole.c (lstat
 * and unlink first where the previous name existed, the link first where
 * it did not) and closed; at the end the names are made stable:
 *
 *   commit  where the file system logs its metadata in order (xfs): every
 *           writeout started (sync_file_range), each waited for, then one
 *           log commit (a new unnamed file, fsync); at the end the directory
 *           is flushed;
 *   full    ext4 with a journal: the same, the commit a whole one (syncfs;
 *           a flush of one file may commit only that file there, with
 *           fast_commit), and once a batch is named syncfs again, before
 *           the next batch writes (and before the first);
 *   each    elsewhere: the writeouts started, then fdatasync per table;
 *           once a batch is named, the directory is flushed and the file
 *           system written out (syncfs), which also carries the tables' link
 *           counts, before the next batch takes the inodes and blocks of
 *           the tables it deleted (before the first batch too, for the
 *           deletions of an earlier run);
 *   none    where nothing is stable anyway (tmpfs): no flush at all.
 *
 * No stdio, no maths, no console.
 *
 *   floor_durable BEG END STEP commit|full|each|none
 *
 * Exit status: 0 when every file was written, 1 on a bad argument, 5 when a
 * file could not be written or made stable. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "floor_table.h"

enum { Batch = 256 };

/* The names made stable: the file system written out, after a flush of the
 * directory unless full (ext4 commits it with the rest). */
static int SyncNames(int full) {
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || (!full && fsync(dir) != 0) || syncfs(dir) != 0) return -1;
  return close(dir);
}

static int Link(int fd, const char *name) { return linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH); }

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: floor_durable BEG END STEP commit|full|each|none\n");
    return 1;
  }
  const int full = strcmp(argv[4], "full") == 0;
  const int commit = full || strcmp(argv[4], "commit") == 0, each = strcmp(argv[4], "each") == 0;
  if (!commit && !each && strcmp(argv[4], "none") != 0) return 1;
  long beg, end, step;
  if (!FloorRange(4, argv, "floor_durable", &beg, &end, &step)) return 1;
  const size_t len = FloorTable();
  int fds[Batch];
  char name[32];
  int lastWasFree = 1;
  struct stat st;
  if ((each || full) && SyncNames(full) != 0) return 5;
  for (long first = beg; first <= end; first += Batch * step) {
    int n = 0;
    for (long f = first; f <= end && n < Batch; f += step, ++n) {
      fds[n] = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fds[n] < 0 || write(fds[n], floorTable, len) != (ssize_t)len) return 5;
    }
    if (commit || each) {
      for (int i = 0; i < n; ++i) sync_file_range(fds[i], 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (commit) {
      for (int i = 0; i < n; ++i) {
        if (sync_file_range(fds[i], 0, 0,
                            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
          return 5;
      }
      const int log = full ? open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      if (log < 0 || (full ? syncfs(log) : fsync(log)) != 0) return 5;
      close(log);
    }
    if (each) {
      for (int i = 0; i < n; ++i) {
        if (fdatasync(fds[i]) != 0) return 5;
      }
    }
    for (int i = 0; i < n; ++i) {
      FloorName(name, first + i * step);
      int existed = 0;
      if (!lastWasFree && lstat(name, &st) == 0) existed = unlink(name) == 0;
      if (Link(fds[i], name) != 0) {
        if (errno != EEXIST || lstat(name, &st) != 0 || unlink(name) != 0 || Link(fds[i], name) != 0) return 5;
        existed = 1;
      }
      lastWasFree = !existed;
      if (close(fds[i]) != 0) return 5;
    }
    if ((each || full) && SyncNames(full) != 0) return 5;
  }
  if (commit && !full) {
    const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0) return 5;
    close(dir);
  }
  return 0;
}
