// The hidden temporary beside a table, for hosts or file systems without
// unnamed files: its name, and the temporaries a signal handler removes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Limits.h"

// Writes into temp (borrowed) the table name (at most NameMax bytes, its
// directory part the first dirLen bytes) with "." before its last component
// and "." + process + "-" + the 8 hexadecimal digits of random + ".tmp"
// after it: "tables/1480.asm" gives "tables/.1480.asm.4242-00c0ffee.tmp",
// hidden, not named like a table, and not the name any other run picks.
inline void HiddenTempName(const char* name, std::size_t dirLen, std::uint32_t process, std::uint32_t random,
                           char (&temp)[TempNameSize]) {
  const std::size_t baseLen = std::strlen(name + dirLen);
  std::size_t n = 0;
  std::memcpy(temp, name, dirLen);
  n = dirLen;
  temp[n++] = '.';
  std::memcpy(temp + n, name + dirLen, baseLen);
  n += baseLen;
  temp[n++] = '.';
  char digits[10];
  std::size_t d = 0;
  do {
    digits[d++] = static_cast<char>('0' + process % 10);
    process /= 10;
  } while (process != 0);
  while (d > 0) temp[n++] = digits[--d];
  temp[n++] = '-';
  for (int shift = 28; shift >= 0; shift -= 4) temp[n++] = "0123456789abcdef"[(random >> shift) & 0xF];
  std::memcpy(temp + n, ".tmp", 5);
}
static_assert(TempNameSize >= NameMax + 1 + 1 + 10 + 1 + 8 + 4 + 1,
              "a temporary name is the name, two dots, the process id, a dash, 8 digits, \".tmp\" and the NUL");

// The next of a sequence of well-mixed 32-bit values (splitmix64) from
// state (borrowed), which the caller seeds once from what differs between
// runs (a clock, the process id).
inline std::uint32_t NextTempRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// The hidden temporaries this process has created and not yet placed or
// removed, one slot each (TempName.cpp), for a signal handler to remove. A
// slot's name is complete before its flag is set; the handler reads only
// flagged names.

// A free slot for a temporary's name (written at TempSlotName), or -1.
int TakeTempSlot();
// The slot's name buffer, owned by the slot.
char (&TempSlotName(int slot))[TempNameSize];
// Marks the slot's temporary as existing (to be removed by a signal
// handler) or not; safe to call with the ending signals held.
void FlagTempSlot(int slot, bool exists);
// Gives a slot back; its temporary is no longer to be removed.
void ReleaseTempSlot(int slot);
// Calls remove(slot, name) for every flagged temporary; safe in a signal
// handler when remove is.
void RemovePendingTemps(void (*remove)(int slot, const char* name));
