// Durability on POSIX hosts: how much a file system needs for written
// tables to survive a power cut, and the flushes that give it.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#endif

#include "platform/Platform.h"

namespace {

// Opens the directory of name (its path into dir) for reading; answers the
// descriptor, or -1 with errno.
int OpenDirectoryOf(const char* name, char (&dir)[NameSize]) {
  posix::DirectoryOf(name, dir);
  return open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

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
// The kernel's name of the block device dev ("loop3", "sda1") into name;
// false when it has none.
bool DeviceName(dev_t dev, char (&name)[256]) {
  char path[64];
  std::snprintf(path, sizeof path, "/sys/dev/block/%u:%u", major(dev), minor(dev));
  char target[256];
  const ssize_t n = readlink(path, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = 0;
  const char* slash = std::strrchr(target, '/');
  std::snprintf(name, sizeof name, "%s", slash != nullptr ? slash + 1 : target);
  return true;
}

// Reads the start of the small text file path into text (NUL-terminated);
// false when it cannot be read.
bool ReadSmallFile(const char* path, char* text, std::size_t size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = read(fd, text, size - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = 0;
  return true;
}

// Whether the ext4 file system on the device named name has a journal
// (without one, a flush writes out only the inode it is asked for).
bool Ext4HasJournal(const char* name) {
  char path[320], text[16];
  std::snprintf(path, sizeof path, "/sys/fs/ext4/%s/journal_task", name);
  // "<none>" without a journal, the journal thread's id with one.
  return ReadSmallFile(path, text, sizeof text) && text[0] >= '0' && text[0] <= '9';
}

// How many flushes have gone through the fast-commit path of the ext4 file
// system on the device named name ("N commits", "N ineligible" of its
// fc_info); -1 when unknown. The count moves only where the file system
// uses fast commits.
long FastCommitFlushes(const char* name) {
  char path[320], text[256];
  std::snprintf(path, sizeof path, "/proc/fs/ext4/%s/fc_info", name);
  if (!ReadSmallFile(path, text, sizeof text)) return -1;
  long commits = -1, ineligible = -1;
  if (std::sscanf(text, "fc stats:\n%ld commits\n%ld ineligible", &commits, &ineligible) != 2) return -1;
  return commits + ineligible;
}

// Whether the superblock of the ext4 file system on the device named name
// gives it fast commits (the compatible feature 0x400): 1 or 0, -1 where the
// device cannot be read (an unprivileged caller).
int SuperblockFastCommits(const char* name) {
  char path[300];
  std::snprintf(path, sizeof path, "/dev/%s", name);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  unsigned char compat[4];
  const ssize_t got = pread(fd, compat, sizeof compat, 1024 + 0x5C);
  close(fd);
  if (got != static_cast<ssize_t>(sizeof compat)) return -1;
  return (compat[1] & 0x04) != 0 ? 1 : 0;
}

// Whether the ext4 file system on the device named name, holding the
// directory dir, uses fast commits: its count of fast-commit flushes moves
// (after one flush of a new unnamed file there, where it has not yet; that
// flush writes the journal, so it is made only once the file system has
// taken a batch).
bool Ext4FastCommits(const char* name, const char* dir) {
  const long before = FastCommitFlushes(name);
  if (before != 0) return before > 0;
  const int fd = open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool flushed = posix::WriteAll(fd, "", 1) && fsync(fd) == 0;
  close(fd);
  return flushed && FastCommitFlushes(name) > 0;
}

// ext4's request to commit its journal and write everything it holds in
// place, and its flag to ask only whether it would be done (linux/ext4.h,
// which not every C library installs).
constexpr unsigned long Ext4IocCheckpoint = _IOW('f', 43, unsigned);
constexpr unsigned Ext4CheckpointDryRun = 4;

// What is known of the ext4 file system of the last device asked about.
struct Ext4Known {
  dev_t dev = 0;
  char name[256] = "";
  bool journal = false;
  int fastCommits = 0;             // 1 or 0, -1 not known yet (FastCommits)
  bool checkpointRefused = false;  // the program may not ask for a checkpoint
};
Ext4Known ext4;

// Learns about the ext4 file system of fd (a file or directory on it),
// reading only.
void LearnExt4(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || (ext4.dev == st.st_dev && ext4.dev != 0)) return;
  ext4 = Ext4Known{};
  ext4.dev = st.st_dev;
  if (!DeviceName(st.st_dev, ext4.name)) return;
  ext4.journal = Ext4HasJournal(ext4.name);
  ext4.fastCommits = ext4.journal ? SuperblockFastCommits(ext4.name) : 0;
  unsigned dryRun = Ext4CheckpointDryRun;
  ext4.checkpointRefused = ext4.fastCommits != 0 && ioctl(fd, Ext4IocCheckpoint, &dryRun) != 0;
}

// Whether the ext4 file system just learnt about (LearnExt4), holding the
// directory dir, uses fast commits; found out by a flush where its device
// could not be read.
bool FastCommits(const char* dir) {
  if (ext4.fastCommits < 0) ext4.fastCommits = Ext4FastCommits(ext4.name, dir) ? 1 : 0;
  return ext4.fastCommits == 1;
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
    case 0xef53ul:  // ext2, ext3, ext4
      LearnExt4(fd);
      return ext4.journal ? Stability::FullCommit : Stability::EachFile;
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
  if (how == Stability::FullCommit) {
    const int fd = OpenDirectoryOf(name, dir);
    if (fd < 0) return errno;
    const int err = syncfs(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
  }
  posix::DirectoryOf(name, dir);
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
  const int fd = OpenDirectoryOf(name, dir);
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
  const int fd = OpenDirectoryOf(name, dir);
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
  // Where ext4 uses fast commits, e2fsck (1.47.0) replays no transaction
  // from the first one that wraps around the end of the journal's area,
  // while the tables after it are already on the disk: the names are written
  // in place as well (a checkpoint), so that no replay is needed for them.
  // Only a privileged caller may ask for one.
  if (err == 0 && how == Stability::FullCommit && ext4.fastCommits == 1 && !ext4.checkpointRefused) {
    unsigned flags = 0;
    if (ioctl(fd, Ext4IocCheckpoint, &flags) != 0) {
      if (errno == EPERM || errno == EACCES || errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL)
        ext4.checkpointRefused = true;
      else
        err = errno;
    }
  }
#else
  const int err = fsync(fd) == 0 ? 0 : errno;
#endif
  close(fd);
  return err;
}

bool DurabilityCaveat(const char* name) {
#if defined(__linux__)
  char dir[NameSize];
  const int fd = OpenDirectoryOf(name, dir);
  if (fd < 0) return false;
  const bool caveat = StabilityOf(fd) == Stability::FullCommit && FastCommits(dir) && ext4.checkpointRefused;
  close(fd);
  return caveat;
#else
  (void)name;
  return false;
#endif
}
