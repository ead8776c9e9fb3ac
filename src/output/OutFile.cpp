#include "output/OutFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes all n bytes, going on after short writes and interruptions.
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

void Flush(OutFile& f) {
  if (f.error == 0 && f.used > 0 && !WriteAll(f.fd, f.buf, f.used)) f.error = errno;
  f.used = 0;
}

}  // namespace

bool OutOpen(OutFile& f, const char* name) {
  f.error = 0;
  f.used = 0;
  // O_EXCL: the name was deleted just before, so whatever stands there now
  // could not be deleted and must not be truncated or written through.
  f.fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return f.fd >= 0;
}

void OutPut(OutFile& f, const char* bytes, std::size_t n) {
  while (n > 0 && f.error == 0) {
    if (f.used == sizeof f.buf) Flush(f);
    std::size_t room = sizeof f.buf - f.used;
    const std::size_t k = n < room ? n : room;
    std::memcpy(f.buf + f.used, bytes, k);
    f.used += k;
    bytes += k;
    n -= k;
  }
}

bool OutClose(OutFile& f) {
  Flush(f);
  if (close(f.fd) != 0 && f.error == 0) f.error = errno;
  f.fd = -1;
  if (f.error != 0) errno = f.error;
  return f.error == 0;
}
