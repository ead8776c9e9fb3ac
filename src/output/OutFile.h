// A table file being written: a new regular file, a fixed buffer, and every
// write, the flush and the close checked.
#pragma once

#include <cstddef>

struct OutFile {
  int fd = -1;
  int error = 0;  // errno of the first failure, 0 while all is well
  std::size_t used = 0;
  char buf[4096];
};

// Creates name as a new regular file for writing. Fails, with errno set, when
// anything stands at that name already (a symbolic link is never followed) or
// the file cannot be created.
bool OutOpen(OutFile& f, const char* name);

// Appends n bytes; a failed write is remembered and reported by OutClose.
void OutPut(OutFile& f, const char* bytes, std::size_t n);

// Writes what is buffered and closes the file. Answers false, with errno set,
// when any write, the flush or the close failed; the file is closed either way.
bool OutClose(OutFile& f);
