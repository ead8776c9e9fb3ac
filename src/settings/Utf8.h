// The one UTF-8 decoder: of the program's own texts (at compile time) and of
// labels given when it runs. Only well-formed UTF-8 passes: no overlong
// forms, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF.
// cmake/TonetabSettings.cmake decodes labels by the same rules.
#pragma once

// One character, or the ill-formed bytes where one was expected.
struct Utf8Char {
  unsigned long cp;  // the code point (0 when not ok)
  int length;        // its bytes; when not ok, the bytes of the ill-formed sequence (at least 1)
  bool ok;
};

// The character at the start of the NUL-terminated text (borrowed; its
// bytes are read up to the character's end or the first that does not
// belong to it, never past the NUL). A lead byte is followed by as many
// continuation bytes as it says; when one is missing, the ill-formed
// sequence is the lead byte and the continuation bytes before the gap.
template <typename CharT>
constexpr Utf8Char DecodeUtf8(const CharT* text) {
  const unsigned b = static_cast<unsigned char>(text[0]);
  if (b < 0x80) return {b, 1, true};
  // 0x80..0xBF continue a character, 0xF8..0xFF are never in UTF-8.
  const int more = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0) return {0, 1, false};
  unsigned long cp = b & (0x3Fu >> more);
  for (int k = 1; k <= more; ++k) {
    const unsigned c = static_cast<unsigned char>(text[k]);
    if ((c & 0xC0) != 0x80) return {0, k, false};
    cp = cp << 6 | (c & 0x3Fu);
  }
  // The smallest code point of each length: below it, an overlong form.
  const unsigned long least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
  const bool ok = cp >= least && (cp < 0xD800 || cp > 0xDFFF) && cp <= 0x10FFFF;
  return {ok ? cp : 0, 1 + more, ok};
}
