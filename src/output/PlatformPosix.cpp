// The platform services on POSIX hosts (Linux, macOS, the BSDs).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/Platform.h"
#include "output/TempName.h"

namespace {

bool stdoutClosed = false;

// The temporary name being written, for the signal handler; pendingTemp is
// set only while tempName holds a whole name.
char tempName[TempNameSize];
volatile sig_atomic_t pendingTemp = 0;

extern "C" void OnEndingSignal(int sig) {
  if (pendingTemp) unlink(tempName);
  signal(sig, SIG_DFL);
  raise(sig);
}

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

// The directory part of name (up to its last '/'), or "." when it has none;
// into dir, answering the length of the directory part within name.
std::size_t DirectoryOf(const char* name, char (&dir)[NameSize]) {
  const char* slash = std::strrchr(name, '/');
  if (slash == nullptr) {
    std::strcpy(dir, ".");
    return 0;
  }
  const std::size_t n = static_cast<std::size_t>(slash - name) + 1;
  std::memcpy(dir, name, n);
  dir[n] = 0;
  return n;
}

}  // namespace

void PlatformStart(bool) {
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  struct sigaction ending;
  std::memset(&ending, 0, sizeof ending);
  ending.sa_handler = OnEndingSignal;
  sigemptyset(&ending.sa_mask);
  const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int sig : endingSignals) sigaddset(&ending.sa_mask, sig);
  for (int sig : endingSignals) {
    // A signal the caller ignores stays ignored.
    struct sigaction old;
    if (sigaction(sig, &ending, &old) == 0 && old.sa_handler == SIG_IGN) sigaction(sig, &old, nullptr);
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

int DeleteTable(const char* name, bool* readOnly) {
  *readOnly = false;
  struct stat st;
  if (lstat(name, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    *readOnly = true;
    return EACCES;
  }
  return unlink(name) == 0 ? 0 : errno;
}

bool TableIsSame(const char* name, const char* bytes, std::size_t n) {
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
  close(fd);
  return same;
}

int NewTableOpen(NewTable& table, const char* name) {
  char dir[NameSize];
  const std::size_t dirLen = DirectoryOf(name, dir);
  table.unnamed = false;
#if defined(O_TMPFILE) && !defined(TONETAB_NO_UNNAMED_FILES)
  table.fd = open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (table.fd >= 0) {
    table.unnamed = true;
    return 0;
  }
  // Only a file system without unnamed files takes the temporary name.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
#else
  (void)dir;
#endif
  pendingTemp = 0;
  HiddenTempName(name, dirLen, tempName);
  // A temporary of this name can only be left over from a killed run.
  unlink(tempName);
  pendingTemp = 1;
  table.fd = open(tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (table.fd < 0) {
    const int err = errno;
    pendingTemp = 0;
    return err;
  }
  std::memcpy(table.temp, tempName, sizeof tempName);
  return 0;
}

int NewTableWrite(NewTable& table, const char* bytes, std::size_t n) {
  return WriteAll(table.fd, bytes, n) ? 0 : errno;
}

Placed NewTablePlace(NewTable& table, const char* name) {
  if (table.unnamed) {
#if defined(O_TMPFILE)
    int linked = linkat(table.fd, "", AT_FDCWD, name, AT_EMPTY_PATH);
    if (linked != 0 && errno == ENOENT) {
      // Kernels that allow AT_EMPTY_PATH only to privileged callers.
      char self[32];
      std::snprintf(self, sizeof self, "/proc/self/fd/%d", table.fd);
      linked = linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW);
    }
    if (linked != 0) return Placed::NameTaken;
#endif
    const bool closed = close(table.fd) == 0;
    table.fd = -1;
    if (closed) return Placed::Yes;
    unlink(name);
    return Placed::WriteFailed;
  }
  if (table.fd >= 0) {
    const bool closed = close(table.fd) == 0;
    table.fd = -1;
    if (!closed) {
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
  }
  // A hard link never replaces an existing name; a file system without
  // hard links gets the rename.
  if (link(table.temp, name) != 0) {
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return Placed::NameTaken;
    if (rename(table.temp, name) != 0) return Placed::NameTaken;
  }
  NewTableDiscard(table);
  return Placed::Yes;
}

void NewTableDiscard(NewTable& table) {
  if (table.fd >= 0) close(table.fd);
  table.fd = -1;
  if (!table.unnamed && table.temp[0] != 0) {
    unlink(table.temp);
    table.temp[0] = 0;
    pendingTemp = 0;
  }
}

bool ArgumentsInUtf8(int*, char***) { return true; }
