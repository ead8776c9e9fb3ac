// Text put together in a caller's fixed buffer, every append checked.
#pragma once

#include <cstddef>
#include <cstring>

struct TextOut {
  char* at;          // the buffer (borrowed)
  std::size_t size;  // its size
  std::size_t len = 0;
  bool ok = true;  // false once something did not fit (then nothing more is added)

  TextOut(char* buffer, std::size_t bufferSize) : at(buffer), size(bufferSize) {}
  TextOut& Put(const char* s, std::size_t n) {
    if (!ok || n > size - len) {
      ok = false;
      return *this;
    }
    std::memcpy(at + len, s, n);
    len += n;
    return *this;
  }
  TextOut& Put(const char* s) { return Put(s, std::strlen(s)); }
  // An unsigned number in decimal.
  TextOut& Number(unsigned long v) {
    char digits[24];
    std::size_t d = sizeof digits;
    do {
      digits[--d] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    return Put(digits + d, sizeof digits - d);
  }
};
