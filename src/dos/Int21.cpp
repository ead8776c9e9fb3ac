#include "dos/Int21.h"

#include <cstdint>

namespace dos {

namespace {

struct Regs {
  std::uint32_t ax = 0, bx = 0, cx = 0, dx = 0, di = 0;
};

std::uint32_t Offset(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

// int 21h with these registers (DS = ES = the program's segment; DS, ES and
// SI saved around the call: function 59h changes them); answers whether the carry
// flag came back set, the registers as DOS left them.
bool Call(Regs& r) {
  bool carry;
  asm volatile(
      "pushw %%si\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popw %%si"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+D"(r.di), "=@ccc"(carry)
      :
      : "memory");
  return carry;
}

// The error code of a call that failed with code ax.
int ErrorOf(std::uint32_t ax) {
  const int code = static_cast<int>(ax & 0xFFFF);
  if (code != 83) return code;
  Regs r;
  r.ax = 0x5900;
  Call(r);
  return static_cast<int>(r.ax & 0xFFFF);
}

}  // namespace

int GetAttributes(const char* name, unsigned* attributes) {
  Regs r;
  r.ax = 0x4300;
  r.dx = Offset(name);
  if (Call(r)) return ErrorOf(r.ax);
  *attributes = r.cx & 0xFFFF;
  return 0;
}

int Delete(const char* name) {
  Regs r;
  r.ax = 0x4100;
  r.dx = Offset(name);
  return Call(r) ? ErrorOf(r.ax) : 0;
}

int CreateNew(const char* name, unsigned* handle) {
  Regs r;
  r.ax = 0x5B00;
  r.dx = Offset(name);
  if (Call(r)) return ErrorOf(r.ax);
  *handle = r.ax & 0xFFFF;
  return 0;
}

int OpenRead(const char* name, unsigned* handle) {
  Regs r;
  r.ax = 0x3D00;
  r.dx = Offset(name);
  if (Call(r)) return ErrorOf(r.ax);
  *handle = r.ax & 0xFFFF;
  return 0;
}

int Read(unsigned handle, char* bytes, unsigned n, unsigned* got) {
  Regs r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = n;
  r.dx = Offset(bytes);
  if (Call(r)) return ErrorOf(r.ax);
  *got = r.ax & 0xFFFF;
  return 0;
}

int Write(unsigned handle, const char* bytes, unsigned n, unsigned* written) {
  Regs r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = n;
  r.dx = Offset(bytes);
  if (Call(r)) return ErrorOf(r.ax);
  *written = r.ax & 0xFFFF;
  return 0;
}

int Commit(unsigned handle) {
  Regs r;
  r.ax = 0x6800;
  r.bx = handle;
  return Call(r) ? ErrorOf(r.ax) : 0;
}

int Close(unsigned handle) {
  Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  return Call(r) ? ErrorOf(r.ax) : 0;
}

int Rename(const char* from, const char* to) {
  Regs r;
  r.ax = 0x5600;
  r.dx = Offset(from);
  r.di = Offset(to);
  return Call(r) ? ErrorOf(r.ax) : 0;
}

bool HandleIsOpen(unsigned handle) {
  Regs r;
  r.ax = 0x4400;
  r.bx = handle;
  return !Call(r);
}

}  // namespace dos
