// The part of the C library, and of the compiler's helpers, that the DOS
// program uses: nothing else of a C library is linked into it.
#include <stdarg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos/Arith.h"

extern "C" {

// Loops the compiler could turn back into calls of these very functions are
// written byte by byte with volatile stores.
void* memcpy(void* to, const void* from, size_t n) {
  volatile unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  while (n-- > 0) *d++ = *s++;
  return to;
}

void* memmove(void* to, const void* from, size_t n) {
  volatile unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (d < s) {
    while (n-- > 0) *d++ = *s++;
  } else {
    while (n-- > 0) d[n] = s[n];
  }
  return to;
}

void* memset(void* to, int c, size_t n) {
  volatile unsigned char* d = static_cast<unsigned char*>(to);
  while (n-- > 0) *d++ = static_cast<unsigned char>(c);
  return to;
}

int memcmp(const void* a, const void* b, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(a);
  const unsigned char* q = static_cast<const unsigned char*>(b);
  for (; n > 0; --n, ++p, ++q) {
    if (*p != *q) return *p < *q ? -1 : 1;
  }
  return 0;
}

size_t strlen(const char* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

int strncmp(const char* a, const char* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    const unsigned char p = static_cast<unsigned char>(*a), q = static_cast<unsigned char>(*b);
    if (p != q) return p < q ? -1 : 1;
    if (p == 0) return 0;
  }
  return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, static_cast<size_t>(-1)); }

double ldexp(double x, int e) { return dosrt::Ldexp(x, e); }

// The x87's sine and cosine. From 2^63 on the instructions leave their
// argument alone: it is reduced first by 2pi (the x87's own, 66 bits).
namespace {
double TrigArgument(double x) {
  if (!(fabs(x) >= 0x1p63)) return x;
  double r;
  asm("fldpi\n\t"
      "fadd %%st(0), %%st(0)\n\t"
      "fxch %%st(1)\n"
      "1:\n\t"
      "fprem1\n\t"
      "fnstsw %%ax\n\t"
      "testb $4, %%ah\n\t"
      "jnz 1b\n\t"
      "fstp %%st(1)"
      : "=t"(r)
      : "0"(x)
      : "eax", "st(1)");
  return r;
}
}  // namespace

double sin(double x) {
  double r;
  asm("fsin" : "=t"(r) : "0"(TrigArgument(x)));
  return r;
}

double cos(double x) {
  double r;
  asm("fcos" : "=t"(r) : "0"(TrigArgument(x)));
  return r;
}

int snprintf(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  size_t len = 0;
  // Appends the n bytes at s as far as they fit; len counts them all.
  const auto put = [&](const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i, ++len) {
      if (len + 1 < size) out[len] = s[i];
    }
  };
  int result = 0;
  for (const char* p = format; *p != 0 && result == 0; ++p) {
    if (*p != '%') {
      put(p, 1);
      continue;
    }
    if (p[1] == '%') {
      put(p++, 1);
      continue;
    }
    int decimals = 0;
    const char* q = p + 1;
    if (*q == '.') {
      for (++q; *q >= '0' && *q <= '9' && decimals <= dosrt::FixedDecimalsMax; ++q) decimals = decimals * 10 + (*q - '0');
    }
    char text[dosrt::FixedTextMax + 1];
    const size_t n = *q == 'f' && q != p + 1 ? dosrt::FormatFixed(va_arg(args, double), decimals, text, sizeof text) : 0;
    if (n == 0) {
      result = -1;
      break;
    }
    put(text, n);
    p = q;
  }
  va_end(args);
  if (size > 0) out[len < size ? len : size - 1] = 0;
  return result != 0 ? result : static_cast<int>(len);
}

// The compiler's 64-bit division helpers (libgcc's and compiler-rt's
// names): its own are 32-bit code and cannot run in a 16-bit program.
std::uint64_t __udivdi3(std::uint64_t n, std::uint64_t d) { return dosrt::UDivMod64(n, d, nullptr); }
std::uint64_t __umoddi3(std::uint64_t n, std::uint64_t d) {
  std::uint64_t r;
  dosrt::UDivMod64(n, d, &r);
  return r;
}
std::int64_t __divdi3(std::int64_t n, std::int64_t d) { return dosrt::DivMod64(n, d, nullptr); }
std::int64_t __moddi3(std::int64_t n, std::int64_t d) {
  std::int64_t r;
  dosrt::DivMod64(n, d, &r);
  return r;
}

// The 64-bit shifts, which the compiler calls instead of inlining when
// asked for the smallest code (-Oz); written with 32-bit halves only.
namespace {
struct Halves {
  std::uint32_t lo, hi;
};
Halves Split(std::uint64_t v) {
  Halves h;
  memcpy(&h, &v, sizeof h);
  return h;
}
std::uint64_t Join(Halves h) {
  std::uint64_t v;
  memcpy(&v, &h, sizeof v);
  return v;
}
}  // namespace

std::uint64_t __ashldi3(std::uint64_t v, int s) {
  Halves h = Split(v);
  if (s >= 32) {
    h.hi = h.lo << (s - 32);
    h.lo = 0;
  } else if (s > 0) {
    h.hi = (h.hi << s) | (h.lo >> (32 - s));
    h.lo <<= s;
  }
  return Join(h);
}

std::uint64_t __lshrdi3(std::uint64_t v, int s) {
  Halves h = Split(v);
  if (s >= 32) {
    h.lo = h.hi >> (s - 32);
    h.hi = 0;
  } else if (s > 0) {
    h.lo = (h.lo >> s) | (h.hi << (32 - s));
    h.hi >>= s;
  }
  return Join(h);
}

std::int64_t __ashrdi3(std::int64_t v, int s) {
  Halves h = Split(static_cast<std::uint64_t>(v));
  const std::uint32_t fill = (h.hi & 0x80000000u) != 0 ? 0xFFFFFFFFu : 0;
  if (s >= 32) {
    h.lo = s == 32 ? h.hi : static_cast<std::uint32_t>(static_cast<std::int32_t>(h.hi) >> (s - 32));
    h.hi = fill;
  } else if (s > 0) {
    h.lo = (h.lo >> s) | (h.hi << (32 - s));
    h.hi = static_cast<std::uint32_t>(static_cast<std::int32_t>(h.hi) >> s);
  }
  return static_cast<std::int64_t>(Join(h));
}

}  // extern "C"
