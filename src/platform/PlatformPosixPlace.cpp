// Putting a new table in place on POSIX hosts: an unnamed file given its
// name in one step (or a hidden temporary linked or renamed to it), never
// replacing what stands at the name; and deleting an earlier table.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FaultHooks.h"
#include "platform/Platform.h"
#include "platform/SameBytes.h"

namespace {

// Whether new tables are still tried as unnamed files: not after one could
// not be given a name.
bool unnamedFiles = true;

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

// Copies the unnamed table's bytes into a hidden temporary of its own,
// which from then on is the table (with durable, made stable first); on
// failure *error says why.
Placed MoveToHiddenTemp(NewTable& table, const char* name, bool durable, int* error) {
  NewTable temp;
  *error = posix::OpenHiddenTemp(temp, name);
  if (*error != 0) return Placed::NameTaken;
  char bytes[TableSize];
  std::size_t n = 0;
  for (;;) {
    const ssize_t got = pread(table.fd, bytes + n, sizeof bytes - n, static_cast<off_t>(n));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
    if (n == sizeof bytes) break;
  }
  *error = posix::WriteAll(temp.fd, bytes, n) ? 0 : errno;
  if (*error == 0 && durable) *error = posix::DataSync(temp.fd);
  if (*error != 0) {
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
  posix::WriteAll(fd, "intruder\r\n", 10);
  close(fd);
}

}  // namespace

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
  const auto readSome = [fd](char* into, std::size_t want) -> long {
    for (;;) {
      const ssize_t got = read(fd, into, want);
      if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
  };
  char buffer[4096];
  const bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == n &&
                    ReadsAs(readSome, bytes, n, buffer);
  return KeepIfSame(same, fd, keep, close);
}

int NewTableOpen(NewTable& table, const char* name) {
  table = NewTable{};
#if defined(O_TMPFILE) && !defined(TONETAB_NO_UNNAMED_FILES)
  if (unnamedFiles && !Faulty(Fault::NoUnnamedFiles)) {
    char dir[NameSize];
    posix::DirectoryOf(name, dir);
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
  return posix::OpenHiddenTemp(table, name);
}

int NewTableWrite(NewTable& table, const char* bytes, std::size_t n) {
  return posix::WriteAll(table.fd, bytes, n) ? 0 : errno;
}

Placed NewTablePlace(NewTable& table, const char* name, bool durable, int* error) {
  *error = 0;
  if (table.unnamed) {
    const int err = LinkUnnamed(table.fd, name);
    if (err == 0) {
      *error = close(table.fd) == 0 ? 0 : errno;
      table = NewTable{};
      if (*error == 0) return Placed::Yes;
      unlink(name);
      return Placed::WriteFailed;
    }
    *error = err;
    if (err != ENOENT) return Placed::NameTaken;
    // The unnamed file cannot be given a name here: from now on every table
    // takes the hidden temporary's way, and this one moves there.
    unnamedFiles = false;
    const Placed moved = MoveToHiddenTemp(table, name, durable, error);
    if (moved != Placed::Yes) return moved;
  }
  if (table.fd >= 0) {
    *error = close(table.fd) == 0 ? 0 : errno;
    table.fd = -1;
    if (*error != 0) {
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
  }
  // A hard link never replaces an existing name; where there are no hard
  // links, a rename that never replaces either; where there is neither, the
  // table is not placed at all.
  int err = LinkTemp(posix::TempNameOf(table), name);
  if (err == 0) {
    posix::DropTemp(table, true);
    return Placed::Yes;
  }
  *error = err;
  if (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS) {
    err = posix::RenameTempNoReplace(table, name);
    if (err == 0) return Placed::Yes;
    *error = err;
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
  posix::DropTemp(table, true);
  table = NewTable{};
}
