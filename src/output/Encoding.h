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

#include "settings/Cp866.h"
#include "settings/Utf8.h"

template <std::size_t N>
struct EncodedText {
  char s[N] = {};
  bool ok = true;
};

namespace encoding_detail {

// Every byte of a text, with each "\n" doubled to CR LF; to866 also decodes
// UTF-8 and encodes each code point in code page 866 ('?' for what has no
// byte there or is no UTF-8, and then ok is false).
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
    const Utf8Char c = DecodeUtf8(text + i);
    const int byte = c.ok ? Cp866OfCodePoint(c.cp) : -1;
    if (byte < 0) out.ok = false;
    out.s[o++] = byte < 0 ? '?' : static_cast<char>(byte);
    i += static_cast<std::size_t>(c.length);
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
