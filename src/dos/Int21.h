// The DOS services (int 21h) the program uses; only the platform file
// (src/platform/PlatformDos.cpp) calls them. Names are ASCIIZ strings in the
// program's own segment, as DOS takes them. Each function answers 0 or the
// DOS error code of the failure; a failure that DOS reports as code 83
// ("fail on INT 24", a disk error answered Fail) is told by its extended
// error code (function 59h) instead: 19 write-protected, 21 drive not
// ready, ...
#pragma once

#include <cstdint>

namespace dos {

inline constexpr unsigned AttrReadOnly = 0x01;
inline constexpr unsigned AttrDirectory = 0x10;

// 4300h: the attributes of a file or directory into *attributes.
int GetAttributes(const char* name, unsigned* attributes);
// 41h: deletes a file (not a directory; DOS itself refuses a read-only one).
int Delete(const char* name);
// 5Bh: creates a new file with no attributes, open for reading and
// writing; fails (code 80) where anything has the name.
int CreateNew(const char* name, unsigned* handle);
// 3D00h: opens a file for reading.
int OpenRead(const char* name, unsigned* handle);
// 3Fh: reads up to n bytes; *got is how many (0 at the end of the file).
int Read(unsigned handle, char* bytes, unsigned n, unsigned* got);
// 40h: writes n bytes (n > 0: a write of 0 bytes would cut the file
// there); *written is how many, fewer on a full disk.
int Write(unsigned handle, const char* bytes, unsigned n, unsigned* written);
// 68h: writes what DOS (and a disk cache that honours it) holds of the
// file to the disk; DOS before 3.3 answers 1 (no such function).
int Commit(unsigned handle);
// 3Eh: closes a handle.
int Close(unsigned handle);
// 56h: gives the file from the name to; never replaces anything (code 5
// where to is taken).
int Rename(const char* from, const char* to);
// 4400h: whether the handle is open.
bool HandleIsOpen(unsigned handle);

}  // namespace dos
