/*
 * Builds the bytes of an assembler table in memory. TableHead makes the opening lines, the label
 * and then the period; TableText puts that head before one data line for each mask byte. The data
 * lines are formed at compile time, so a run only copies them. Both answer a length and add no
 * NUL.
 */
#include "output/TableText.h"

#include <cstring>

#include "output/Encoding.h"
#include "output/PeriodDigits.h"

namespace {

constexpr auto PeriodHead = Cp866(u8";период дискретизации ");
constexpr auto PeriodTail = Cp866(u8" мкс\n");
static_assert(PeriodHead.ok && PeriodTail.ok, "a table text has a character code page 866 lacks");

constexpr std::size_t TextLength(const char* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}
constexpr std::size_t PeriodHeadLen = TextLength(PeriodHead.s);
constexpr std::size_t PeriodTailLen = TextLength(PeriodTail.s);
// The tail has five characters but counts 6, because its line end is held as CR LF.
static_assert(PeriodHeadLen == 22 && PeriodTailLen == 6, "the period line's texts are as long as its buffer allows");

// The data line of every byte value, and its length.
struct DataLines {
  char text[256][16] = {};
  std::uint8_t length[256] = {};
  constexpr DataLines() {
    const char hex[] = "0123456789abcdef";
    for (int v = 0; v < 256; ++v) {
      const char head[] = "\t\tdb\t0";
      int n = 0;
      for (int i = 0; head[i] != 0; ++i) text[v][n++] = head[i];
      // A zero high digit is left out: 0x71 gives "071h" and 0x05 gives "05h". The fixed 0 in
      // front lets 0xff read as a number, not a name.
      if (v >= 0x10) text[v][n++] = hex[v >> 4];
      text[v][n++] = hex[v & 0x0F];
      text[v][n++] = 'h';
      text[v][n++] = '\r';
      text[v][n++] = '\n';
      length[v] = static_cast<std::uint8_t>(n);
    }
  }
};
constexpr DataLines Lines;
static_assert(Lines.length[0xFF] == DataLineMax, "a data line is at most DataLineMax bytes");

}  // namespace

std::size_t TableHead(const char* label, double period, char (&head)[LabelMax + LineSize]) {
  std::size_t len = 0;
  for (const char* p = label; *p != 0; ++p) {
    const std::size_t need = *p == '\n' ? 2 : 1;
    // Checked before writing, with a line end costing two bytes; a label of exactly LabelMax bytes
    // still fits.
    if (len + need > LabelMax) return 0;
    if (*p == '\n') head[len++] = '\r';
    head[len++] = *p;
  }
  // The period line, assembled in a line buffer of its own.
  char tmpS[LineSize];
  std::memcpy(tmpS, PeriodHead.s, PeriodHeadLen);
  std::size_t n = PeriodHeadLen;
  // The room offered for the digits already leaves out the tail, so the copy after it cannot
  // overrun tmpS.
  const std::size_t digits = PeriodDigits(period, tmpS + n, sizeof tmpS - n - PeriodTailLen);
  if (digits == 0) return 0;
  n += digits;
  std::memcpy(tmpS + n, PeriodTail.s, PeriodTailLen);
  n += PeriodTailLen;
  std::memcpy(head + len, tmpS, n);
  return len + n;
}

std::size_t TableText(const char* head, std::size_t headLen, const ToneMask mask, char (&out)[TableSize]) {
  std::memcpy(out, head, headLen);
  std::size_t len = headLen;
  const std::uint8_t* maskPnt = mask;
  for (int bytesReaden = 0; bytesReaden < ToneMaskSize; ++bytesReaden) {
    const std::uint8_t maskByt = *maskPnt++;
    // Each line's 16 bytes are copied whole; only its length counts.
    std::memcpy(out + len, Lines.text[maskByt], DataLineMax);
    // A one-digit line is 10 bytes, so the next copy overwrites its one surplus byte.
    len += Lines.length[maskByt];
  }
  return len;
}
