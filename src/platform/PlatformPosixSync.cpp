// Durability on POSIX hosts: how much a file system needs for written
// tables to survive a power cut, and the flushes that give it.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#endif

#include "platform/Platform.h"

namespace {

// A flush per table; answers how many of the first are stable, *error why
// the next one is not.
std::size_t SyncEach(NewTable* tables, std::size_t n, int* error) {
  for (std::size_t i = 0; i < n; ++i) {
    *error = posix::DataSync(tables[i].fd);
    if (*error != 0) return i;
  }
  *error = 0;
  return n;
}

// How much it takes to make written files stable on a file system.
enum class Stability {
  Nothing,    // nothing stays after a power cut anyway (tmpfs, ramfs)
  OneCommit,  // metadata logged in order: wait for each file's data, then one log commit
  FullCommit, // the same, the commit a whole one of the file system (ext4 with a
              // journal: a flush of one file there may commit only that file's
              // own changes, with fast_commit)
  EachFile,   // a flush per file, and the whole file system written out for
              // the names (anything not known to be one of the above)
};

#if defined(__linux__)
// Whether the ext4 file system on device dev has a journal (without one, a
// flush writes out only the inode it is asked for).
bool Ext4HasJournal(dev_t dev) {
  char path[320];
  std::snprintf(path, sizeof path, "/sys/dev/block/%u:%u", major(dev), minor(dev));
  char target[256];
  const ssize_t n = readlink(path, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = 0;
  const char* slash = std::strrchr(target, '/');
  std::snprintf(path, sizeof path, "/sys/fs/ext4/%s/journal_task", slash != nullptr ? slash + 1 : target);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[16];
  const ssize_t got = read(fd, text, sizeof text);
  close(fd);
  // "<none>" without a journal, the journal thread's id with one.
  return got > 0 && text[0] >= '0' && text[0] <= '9';
}

Stability StabilityOf(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return Stability::EachFile;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x01021994ul:  // tmpfs
    case 0x858458f6ul:  // ramfs
      return Stability::Nothing;
    case 0x58465342ul:  // xfs
      return Stability::OneCommit;
    case 0xef53ul: {  // ext2, ext3, ext4
      static dev_t knownDev = 0;
      static bool knownJournal = false;
      struct stat st;
      if (fstat(fd, &st) != 0) return Stability::EachFile;
      if (knownDev != st.st_dev || knownDev == 0) {
        knownDev = st.st_dev;
        knownJournal = Ext4HasJournal(st.st_dev);
      }
      return knownJournal ? Stability::FullCommit : Stability::EachFile;
    }
    default:
      return Stability::EachFile;
  }
}

// Commits the file system's log up to now: whatever it logged before (the
// sizes and blocks of the files just written out) becomes stable with it. On
// xfs a new inode is logged now, so a flush of it commits everything before
// it; ext4 commits in full when the file system is written out (syncfs).
int CommitLog(const char* name, Stability how) {
  char dir[NameSize];
  posix::DirectoryOf(name, dir);
  if (how == Stability::FullCommit) {
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = syncfs(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
  }
  const int fd = open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  const int err = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return err;
}
#endif

}  // namespace

int posix::DataSync(int fd) {
#if defined(F_FULLFSYNC)
  if (fcntl(fd, F_FULLFSYNC) == 0) return 0;
  return fsync(fd) == 0 ? 0 : errno;
#elif defined(__APPLE__)
  return fsync(fd) == 0 ? 0 : errno;
#else
  return fdatasync(fd) == 0 ? 0 : errno;
#endif
}

std::size_t NewTablesSync(const char* name, NewTable* tables, std::size_t n, int* error) {
  int ignored = 0;
  if (error == nullptr) error = &ignored;
  *error = 0;
  if (n == 0) return 0;
#if defined(__linux__)
  const Stability how = StabilityOf(tables[0].fd);
  if (how == Stability::Nothing) return n;
  // Every writeout starts at once; the waits below overlap them.
  for (std::size_t i = 0; i < n; ++i) sync_file_range(tables[i].fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (how == Stability::OneCommit || how == Stability::FullCommit) {
    std::size_t written = 0;
    int err = 0;
    for (; written < n && err == 0; ++written) {
      if (sync_file_range(tables[written].fd, 0, 0,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        err = errno;
    }
    if (err != 0) --written;
    // (ENOSYS, EINVAL: no such call here; the flushes below instead.)
    if (err != ENOSYS && err != EINVAL) {
      int commitError = written > 0 ? CommitLog(name, how) : 0;
      // Without an unnamed file to commit with, a flush per file.
      if (commitError == EOPNOTSUPP || commitError == EISDIR || commitError == EINVAL) {
        const std::size_t flushed = SyncEach(tables, written, &commitError);
        if (commitError != 0) {
          *error = commitError;
          return flushed;
        }
      }
      if (commitError != 0) {
        *error = commitError;
        return 0;
      }
      *error = err;
      return written;
    }
  }
#else
  (void)name;
#endif
  return SyncEach(tables, n, error);
}

bool NamesStableEachBatch(const char* name) {
#if defined(__linux__)
  char dir[NameSize];
  posix::DirectoryOf(name, dir);
  const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const Stability how = StabilityOf(fd);
  const bool each = how == Stability::EachFile || how == Stability::FullCommit;
  close(fd);
  return each;
#else
  (void)name;
  return true;
#endif
}

int SyncDirectory(const char* name) {
  char dir[NameSize];
  posix::DirectoryOf(name, dir);
  const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
#if defined(__linux__)
  // Where the file system does not log its metadata in order, a flush of the
  // directory does not carry what the new names rest on (the tables' link
  // counts, the allocation bitmaps): the whole file system is written out.
  // On ext4 with a journal that alone commits the names in full (a flush of
  // the directory could commit only the directory, with fast_commit).
  const Stability how = StabilityOf(fd);
  int err = how == Stability::FullCommit || fsync(fd) == 0 ? 0 : errno;
  if (err == 0 && (how == Stability::EachFile || how == Stability::FullCommit) && syncfs(fd) != 0) err = errno;
#else
  const int err = fsync(fd) == 0 ? 0 : errno;
#endif
  close(fd);
  return err;
}
