// Compile-time conversion of the program's texts into the bytes it writes.
//
// Texts are written in the source as UTF-8 literals (u8"..."), so they stay
// readable and do not depend on the compiler's execution character set.
// Cp866() turns such a literal into code page 866 and every "\n" into CR LF,
// the way the tables and the console have them; CrLf() turns only the line
// ends and leaves every other byte as it stands. Both run at compile time;
// the result is a NUL-terminated char array with a flag that says whether
// every character could be encoded (checked with static_assert by the user).
#pragma once

#include <cstddef>

template <std::size_t N>
struct EncodedText {
  char s[N] = {};
  bool ok = true;
  constexpr const char* c_str() const { return s; }
};

namespace encoding_detail {

// Code page 866 byte of a Unicode code point, or 0 when it has none here.
constexpr unsigned char Cp866Byte(unsigned long cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0x410 && cp <= 0x43F) return static_cast<unsigned char>(0x80 + (cp - 0x410));  // А..п
  if (cp >= 0x440 && cp <= 0x44F) return static_cast<unsigned char>(0xE0 + (cp - 0x440));  // р..я
  if (cp == 0x401) return 0xF0;                                                             // Ё
  if (cp == 0x451) return 0xF1;                                                             // ё
  return 0;
}

// Every byte of a text, with each "\n" doubled to CR LF; to866 also decodes
// UTF-8 and encodes each code point in code page 866.
template <std::size_t N, typename CharT>
constexpr EncodedText<2 * N> Convert(const CharT (&text)[N], bool to866) {
  EncodedText<2 * N> out;
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < N && text[i] != 0;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\n') {
      out.s[o++] = '\r';
      out.s[o++] = '\n';
      ++i;
      continue;
    }
    if (!to866 || b < 0x80) {
      out.s[o++] = static_cast<char>(b);
      ++i;
      continue;
    }
    // Two-byte UTF-8 sequence: all the Cyrillic letters code page 866 has.
    const unsigned char b2 = i + 2 < N ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((b & 0xE0) != 0xC0 || (b2 & 0xC0) != 0x80) {
      out.ok = false;
      out.s[o++] = '?';
      ++i;
      continue;
    }
    const unsigned char c = Cp866Byte(((b & 0x1Fu) << 6) | (b2 & 0x3Fu));
    if (c == 0) out.ok = false;
    out.s[o++] = c ? static_cast<char>(c) : '?';
    i += 2;
  }
  out.s[o] = 0;
  return out;
}

}  // namespace encoding_detail

template <std::size_t N, typename CharT>
constexpr EncodedText<2 * N> Cp866(const CharT (&text)[N]) {
  return encoding_detail::Convert(text, true);
}

template <std::size_t N, typename CharT>
constexpr EncodedText<2 * N> CrLf(const CharT (&text)[N]) {
  return encoding_detail::Convert(text, false);
}
