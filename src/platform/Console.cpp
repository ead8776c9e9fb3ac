#include "platform/Console.h"

#include <cstring>

#include "platform/Platform.h"

namespace {

char buffer[4096];
std::size_t used = 0;
int failed = 0;  // the errno of the first failed write, or 0
bool utf8 = false;

// Appends format with its first "%<conversion>" replaced by the n bytes at piece.
void PrintWith(const char* format, char conversion, const char* piece, std::size_t n) {
  const char* at = format;
  while (*at != 0 && !(at[0] == '%' && at[1] == conversion)) ++at;
  ConsolePut(format, static_cast<std::size_t>(at - format));
  if (*at == 0) return;
  ConsolePut(piece, n);
  ConsolePuts(at + 2);
}

}  // namespace

void ConsoleUseUtf8(bool on) { utf8 = on; }
bool ConsoleIsUtf8() { return utf8; }

void ConsolePut(const char* s, std::size_t n) {
  while (n > 0 && failed == 0) {
    if (used == sizeof buffer && !ConsoleFlush()) return;
    const std::size_t room = sizeof buffer - used;
    const std::size_t k = n < room ? n : room;
    std::memcpy(buffer + used, s, k);
    used += k;
    s += k;
    n -= k;
  }
}

void ConsolePuts(const char* s) { ConsolePut(s, std::strlen(s)); }

void ConsolePrintText(const char* format, const char* text) { PrintWith(format, 's', text, std::strlen(text)); }

void ConsolePrintNumber(const char* format, int value) {
  char digits[16];
  std::size_t d = sizeof digits;
  // Digits of the magnitude, taken as unsigned so that INT_MIN is no trouble.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[--d] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--d] = '-';
  PrintWith(format, 'd', digits + d, sizeof digits - d);
}

bool ConsoleFlush() {
  if (failed == 0) failed = StdoutWrite(buffer, used);
  used = 0;
  return failed == 0;
}

int ConsoleError() { return failed; }
