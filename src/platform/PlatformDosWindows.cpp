// What MS-DOS and Windows share: names with a drive and backslashes, and
// standard output and standard error written through the host's own
// WriteAll (PlatformDos.cpp, PlatformWindows.cpp).
#include <cerrno>
#include <cstdio>

#include "platform/Platform.h"

int StdoutWrite(const char* bytes, std::size_t n) {
  return doswin::stdoutClosed ? EBADF : doswin::WriteAll(1, bytes, n);
}

void StderrWrite(const char* bytes, std::size_t n) { doswin::WriteAll(2, bytes, n); }

std::size_t DirectoryLength(const char* name) {
  std::size_t n = 0;
  for (std::size_t i = 0; name[i] != 0; ++i) {
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') n = i + 1;
  }
  return n;
}
