// The one comparison behind TableIsSame on every host: whether a file
// holds exactly the bytes of a table.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/Platform.h"

// Whether reading a file from its start with read gives the n bytes at bytes
// (borrowed) as its first n bytes. read(buffer, want) reads at most want
// bytes into buffer (borrowed, Size bytes, the caller's) and answers how
// many, 0 at the end of the file, a negative number on an error (an
// interruption is read's own to retry). Whether the file ends there is the
// caller's question (its size, or one more read that answers 0).
template <typename Read, std::size_t Size>
bool ReadsAs(Read read, const char* bytes, std::size_t n, char (&buffer)[Size]) {
  for (std::size_t at = 0; at < n;) {
    const std::size_t want = n - at < Size ? n - at : Size;
    const long got = read(buffer, want);
    if (got <= 0 || std::memcmp(buffer, bytes + at, static_cast<std::size_t>(got)) != 0) return false;
    at += static_cast<std::size_t>(got);
  }
  return true;
}

// The end of TableIsSame where a kept table stays open: with same and keep
// (not null), the file fd becomes the kept table *keep, to be made stable
// with its batch and closed by NewTableDiscard; otherwise fd is closed with
// close. Answers same.
template <typename Close>
bool KeepIfSame(bool same, int fd, NewTable* keep, Close close) {
  if (same && keep != nullptr) {
    *keep = NewTable{};
    keep->fd = fd;
    keep->kept = true;
    return true;
  }
  close(fd);
  return same;
}
