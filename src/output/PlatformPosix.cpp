// The platform services on POSIX hosts (Linux, macOS, the BSDs).
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#endif

#include "output/FaultHooks.h"
#include "output/Platform.h"
#include "output/TempName.h"

namespace {

bool stdoutClosed = false;

// The signals that end the process unless caught, other than SIGPIPE and
// SIGXFSZ, which the program ignores (the real-time signals are added at
// the start).
const int endingSignals[] = {
    SIGHUP, SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1,
    SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#if defined(__linux__) && defined(SIGPOLL)
    SIGPOLL,  // ends the process on Linux
#endif
};
// All of them, and what was installed for each before the program's own
// handler.
sigset_t ending;
struct sigaction before[NSIG];

extern "C" void OnEndingSignal(int sig) {
  RemovePendingTemps([](std::size_t, const char* temp) { unlink(temp); });
  // The signal stays blocked until this handler returns; then it ends the
  // process as it would have (or goes to what was installed before).
  sigaction(sig, &before[sig], nullptr);
  raise(sig);
}

// Keeps the ending signals away while a temporary is created or removed and
// its slot flagged accordingly.
struct SignalsHeld {
  sigset_t saved;
  SignalsHeld() { sigprocmask(SIG_BLOCK, &ending, &saved); }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// The directory part of name, or "." when it has none, into dir.
void DirectoryOf(const char* name, char (&dir)[NameSize]) {
  const std::size_t n = DirectoryLength(name);
  if (n == 0) {
    std::strcpy(dir, ".");
    return;
  }
  std::memcpy(dir, name, n);
  dir[n] = 0;
}

// Whether new tables are still tried as unnamed files: not after one could
// not be given a name.
bool unnamedFiles = true;

// For the temporaries' random part.
std::uint64_t randomState = 0;

std::uint32_t NextRandom() {
  if (randomState == 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    randomState = (static_cast<std::uint64_t>(now.tv_sec) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                  (static_cast<std::uint64_t>(getpid()) << 16) ^ reinterpret_cast<std::uintptr_t>(&now);
  }
  return NextTempRandom(randomState);
}

// Creates a hidden temporary of its own for the table name, flagged for the
// signal handler from the moment it exists.
int OpenHiddenTemp(NewTable& table, const char* name) {
  const int slot = TakeTempSlot();
  if (slot < 0) return EMFILE;
  for (int attempt = 0; attempt < 100; ++attempt) {
    HiddenTempName(name, DirectoryLength(name), static_cast<std::uint32_t>(getpid()), NextRandom(),
                   pending_temps::names[slot]);
    int fd, err;
    {
      SignalsHeld held;
      fd = open(pending_temps::names[slot], O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      err = errno;
      if (fd >= 0) pending_temps::flagged[slot] = 1;
    }
    if (fd >= 0) {
      table.fd = fd;
      table.temp = slot;
      return 0;
    }
    // Another run's temporary of the same name: another name.
    if (err != EEXIST) {
      ReleaseTempSlot(slot);
      return err;
    }
  }
  ReleaseTempSlot(slot);
  return EEXIST;
}

// Removes the table's hidden temporary, if it still has one under that
// name (removed is false once it was renamed into place).
void DropTemp(NewTable& table, bool remove) {
  if (table.temp < 0) return;
  {
    SignalsHeld held;
    if (remove) unlink(pending_temps::names[table.temp]);
    pending_temps::flagged[table.temp] = 0;
  }
  ReleaseTempSlot(table.temp);
  table.temp = -1;
}

// Writes the file's data out to the disk and flushes the disk's cache.
int DataSync(int fd) {
#if defined(F_FULLFSYNC)
  if (fcntl(fd, F_FULLFSYNC) == 0) return 0;
  return fsync(fd) == 0 ? 0 : errno;
#elif defined(__APPLE__)
  return fsync(fd) == 0 ? 0 : errno;
#else
  return fdatasync(fd) == 0 ? 0 : errno;
#endif
}

// A flush per table; answers how many of the first are stable, *error why
// the next one is not.
std::size_t SyncEach(NewTable* tables, std::size_t n, int* error) {
  for (std::size_t i = 0; i < n; ++i) {
    *error = DataSync(tables[i].fd);
    if (*error != 0) return i;
  }
  *error = 0;
  return n;
}

// How much it takes to make written files stable on a file system.
enum class Stability {
  Nothing,    // nothing stays after a power cut anyway (tmpfs, ramfs)
  OneCommit,  // metadata logged in order: wait for each file's data, then one log commit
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
      return knownJournal ? Stability::OneCommit : Stability::EachFile;
    }
    default:
      return Stability::EachFile;
  }
}

// Commits the file system's log up to now: whatever it logged before (the
// sizes and blocks of the files just written out) becomes stable with it. A
// new inode is logged now, so a flush of it commits everything before it.
int CommitLog(const char* name) {
  char dir[NameSize];
  DirectoryOf(name, dir);
  const int fd = open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  const int err = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return err;
}
#endif

// Gives the unnamed file fd the name; answers 0 or an errno.
int LinkUnnamed(int fd, const char* name) {
#if defined(O_TMPFILE)
  if (Faulty(Fault::NoEmptyPathLink)) return ENOENT;
  if (linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT) return errno;
  // Kernels that allow AT_EMPTY_PATH only to privileged callers.
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
#else
  (void)fd;
  (void)name;
  return ENOENT;
#endif
}

// A hard link to temp at name; answers 0 or an errno (EEXIST for a taken name).
int LinkTemp(const char* temp, const char* name) {
  struct stat st;
  if (Faulty(Fault::NoHardLinks)) return lstat(name, &st) == 0 ? EEXIST : EPERM;
  return link(temp, name) == 0 ? 0 : errno;
}

// Renames temp to name unless name exists; answers 0 or an errno (EEXIST
// for a taken name, EINVAL or ENOSYS where no such rename exists).
int RenameNoReplace(const char* temp, const char* name) {
  struct stat st;
  if (Faulty(Fault::NoRenameNoReplace)) return lstat(name, &st) == 0 ? EEXIST : EINVAL;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  return renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0 ? 0 : errno;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
  return renamex_np(temp, name, RENAME_EXCL) == 0 ? 0 : errno;
#else
  (void)temp;
  (void)name;
  (void)st;
  return ENOSYS;
#endif
}

// Copies the unnamed table's bytes into a hidden temporary of its own,
// which from then on is the table (with durable, made stable first).
Placed MoveToHiddenTemp(NewTable& table, const char* name, bool durable) {
  NewTable temp;
  if (OpenHiddenTemp(temp, name) != 0) return Placed::NameTaken;
  char bytes[TableSize];
  std::size_t n = 0;
  for (;;) {
    const ssize_t got = pread(table.fd, bytes + n, sizeof bytes - n, static_cast<off_t>(n));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
    if (n == sizeof bytes) break;
  }
  if (!WriteAll(temp.fd, bytes, n) || (durable && DataSync(temp.fd) != 0)) {
    NewTableDiscard(temp);
    return Placed::WriteFailed;
  }
  close(table.fd);
  table = temp;
  return Placed::Yes;
}

// Creates a read-only file at name when the tests asked for one there.
void LetIntruderIn(const char* name) {
  if (!IntruderAt(name)) return;
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
  if (fd < 0) return;
  WriteAll(fd, "intruder\r\n", 10);
  close(fd);
}

}  // namespace

void PlatformStart(bool) {
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  struct sigaction handler;
  std::memset(&handler, 0, sizeof handler);
  handler.sa_handler = OnEndingSignal;
  sigemptyset(&ending);
  for (int sig : endingSignals) sigaddset(&ending, sig);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&ending, sig);
#endif
  handler.sa_mask = ending;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&ending, sig) != 1) continue;
    // A signal the caller ignores stays ignored.
    if (sigaction(sig, &handler, &before[sig]) == 0 && before[sig].sa_handler == SIG_IGN)
      sigaction(sig, &before[sig], nullptr);
  }
  stdoutClosed = fcntl(1, F_GETFD) == -1;
  // Keep the standard descriptors taken, so that no table is opened as one.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) break;
  }
}

void PlatformEnd() {}

bool StdoutWrite(const char* bytes, std::size_t n) { return !stdoutClosed && WriteAll(1, bytes, n); }

void StderrWrite(const char* bytes, std::size_t n) { WriteAll(2, bytes, n); }

std::size_t DirectoryLength(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash == nullptr ? 0 : static_cast<std::size_t>(slash - name) + 1;
}

int DeleteTable(const char* name, bool* readOnly) {
  *readOnly = false;
  struct stat st;
  if (lstat(name, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    *readOnly = true;
    return EACCES;
  }
  const int err = unlink(name) == 0 ? 0 : errno;
  LetIntruderIn(name);
  return err;
}

bool TableIsSame(const char* name, const char* bytes, std::size_t n, NewTable* keep) {
  const int fd = open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == n;
  char buffer[4096];
  for (std::size_t at = 0; same && at < n;) {
    const std::size_t want = n - at < sizeof buffer ? n - at : sizeof buffer;
    const ssize_t got = read(fd, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    same = got > 0 && std::memcmp(buffer, bytes + at, static_cast<std::size_t>(got)) == 0;
    if (same) at += static_cast<std::size_t>(got);
  }
  if (same && keep != nullptr) {
    *keep = NewTable{};
    keep->fd = fd;
    keep->kept = true;
    return true;
  }
  close(fd);
  return same;
}

int NewTableOpen(NewTable& table, const char* name) {
  table = NewTable{};
#if defined(O_TMPFILE) && !defined(TONETAB_NO_UNNAMED_FILES)
  if (unnamedFiles && !Faulty(Fault::NoUnnamedFiles)) {
    char dir[NameSize];
    DirectoryOf(name, dir);
    // Readable too, for a copy should it never get a name of its own.
    table.fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (table.fd >= 0) {
      table.unnamed = true;
      return 0;
    }
    // Only a file system without unnamed files takes the temporary name.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
#endif
  return OpenHiddenTemp(table, name);
}

int NewTableWrite(NewTable& table, const char* bytes, std::size_t n) {
  return WriteAll(table.fd, bytes, n) ? 0 : errno;
}

std::size_t NewTablesSync(const char* name, NewTable* tables, std::size_t n, int* error) {
  *error = 0;
  if (n == 0) return 0;
#if defined(__linux__)
  const Stability how = StabilityOf(tables[0].fd);
  if (how == Stability::Nothing) return n;
  // Every writeout starts at once; the waits below overlap them.
  for (std::size_t i = 0; i < n; ++i) sync_file_range(tables[i].fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (how == Stability::OneCommit) {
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
      int commitError = written > 0 ? CommitLog(name) : 0;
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

Placed NewTablePlace(NewTable& table, const char* name, bool durable) {
  if (table.unnamed) {
    const int err = LinkUnnamed(table.fd, name);
    if (err == 0) {
      const bool closed = close(table.fd) == 0;
      table = NewTable{};
      if (closed) return Placed::Yes;
      unlink(name);
      return Placed::WriteFailed;
    }
    if (err != ENOENT) return Placed::NameTaken;
    // The unnamed file cannot be given a name here: from now on every table
    // takes the hidden temporary's way, and this one moves there.
    unnamedFiles = false;
    const Placed moved = MoveToHiddenTemp(table, name, durable);
    if (moved != Placed::Yes) return moved;
  }
  if (table.fd >= 0) {
    const bool closed = close(table.fd) == 0;
    table.fd = -1;
    if (!closed) {
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
  }
  const char* temp = pending_temps::names[table.temp];
  // A hard link never replaces an existing name; where there are no hard
  // links, a rename that never replaces either; where there is neither, the
  // table is not placed at all.
  int err = LinkTemp(temp, name);
  if (err == 0) {
    DropTemp(table, true);
    return Placed::Yes;
  }
  if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS) {
    {
      SignalsHeld held;
      err = RenameNoReplace(temp, name);
      if (err == 0) pending_temps::flagged[table.temp] = 0;
    }
    if (err == 0) {
      DropTemp(table, false);
      return Placed::Yes;
    }
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) return Placed::Refused;
  }
  if (err == ENOENT) {
    // The temporary is gone: its bytes with it.
    NewTableDiscard(table);
    return Placed::WriteFailed;
  }
  return Placed::NameTaken;
}

void NewTableDiscard(NewTable& table) {
  if (table.fd >= 0) close(table.fd);
  table.fd = -1;
  DropTemp(table, true);
  table = NewTable{};
}

int SyncDirectory(const char* name) {
  char dir[NameSize];
  DirectoryOf(name, dir);
  const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fsync(fd) == 0 ? 0 : errno;
#if defined(__linux__)
  // Where the file system does not log its metadata in order, a flush of the
  // directory does not carry what the new names rest on (the tables' link
  // counts, the allocation bitmaps): the whole file system is written out.
  if (err == 0 && StabilityOf(fd) == Stability::EachFile && syncfs(fd) != 0) err = errno;
#endif
  close(fd);
  return err;
}

std::size_t FilesAtOnce() {
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return TablesPerBatch;
  // The standard descriptors, the directory and a few for the libraries.
  const rlim_t spare = 16;
  if (files.rlim_cur <= spare + 1) return 1;
  return files.rlim_cur - spare < TablesPerBatch ? static_cast<std::size_t>(files.rlim_cur - spare) : TablesPerBatch;
}

bool ArgumentsInUtf8(int*, char***) { return true; }
