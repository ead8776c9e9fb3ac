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

// int 21h with ax, bx, cx, dx and di (the last two offsets of names or
// buffers): 0, or the error code. *ax and *cx (may be null) get what DOS
// answered in those registers.
int Dos(std::uint32_t function, std::uint32_t bx, std::uint32_t cx, const void* dx, const void* di = nullptr,
        unsigned* axOut = nullptr, unsigned* cxOut = nullptr) {
  Regs r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = Offset(dx);
  r.di = Offset(di);
  if (Call(r)) return ErrorOf(r.ax);
  if (axOut != nullptr) *axOut = r.ax & 0xFFFF;
  if (cxOut != nullptr) *cxOut = r.cx & 0xFFFF;
  return 0;
}

}  // namespace

int GetAttributes(const char* name, unsigned* attributes) { return Dos(0x4300, 0, 0, name, nullptr, nullptr, attributes); }

int Delete(const char* name) { return Dos(0x4100, 0, 0, name); }

int CreateNew(const char* name, unsigned* handle) { return Dos(0x5B00, 0, 0, name, nullptr, handle); }

int OpenRead(const char* name, unsigned* handle) { return Dos(0x3D00, 0, 0, name, nullptr, handle); }

int Read(unsigned handle, char* bytes, unsigned n, unsigned* got) { return Dos(0x3F00, handle, n, bytes, nullptr, got); }

int Write(unsigned handle, const char* bytes, unsigned n, unsigned* written) {
  return Dos(0x4000, handle, n, bytes, nullptr, written);
}

int Commit(unsigned handle) { return Dos(0x6800, handle, 0, nullptr); }

int Close(unsigned handle) { return Dos(0x3E00, handle, 0, nullptr); }

int Rename(const char* from, const char* to) { return Dos(0x5600, 0, 0, from, to); }

bool HandleIsOpen(unsigned handle) { return Dos(0x4400, handle, 0, nullptr) == 0; }

}  // namespace dos
