// The hidden temporary beside a table, for hosts or file systems without
// unnamed files.
#pragma once

#include <cstddef>
#include <cstring>

#include "Limits.h"

// Writes into temp (borrowed) the table name (at most NameMax bytes) with
// "." before its last component, whose directory part is the first dirLen
// bytes, and ".tmp" after it: "tables/1480.asm" gives "tables/.1480.asm.tmp",
// hidden and not named like a table.
inline void HiddenTempName(const char* name, std::size_t dirLen, char (&temp)[TempNameSize]) {
  const std::size_t baseLen = std::strlen(name + dirLen);
  std::memcpy(temp, name, dirLen);
  temp[dirLen] = '.';
  std::memcpy(temp + dirLen + 1, name + dirLen, baseLen);
  std::memcpy(temp + dirLen + 1 + baseLen, ".tmp", 5);
}
static_assert(TempNameSize >= NameMax + 1 + 4 + 1, "a temporary name is the name, a dot, \".tmp\" and the NUL");
