/*
 * Turns a tone mask into the bytes of a table in db, GNU as, C or binary form, working only in the
 * caller's buffers. A table takes two calls with the same style: FormatHead builds the opening
 * bytes and checks that the whole table will fit, then FormatTable copies that head and appends
 * the mask and the ending without checking room again. FormatCDeclaration builds the matching C
 * header on its own. The paths for C and Gas get the symbol from CSymbolOfLabel, and both C paths
 * share CAttributesOf, so definition and declaration agree on name, section and alignment.
 */
#include "output/Formats.h"

#include <cstring>

#include "output/PeriodDigits.h"
#include "output/TableText.h"
#include "output/TextOut.h"

namespace {

const char Hex[] = "0123456789abcdef";

// Plain ASCII ranges keep the answer independent of the locale, and bytes above 127 are refused
// whether char is signed or not.
bool IsIdentifierStart(char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// "sampling period <microseconds> us", the digits as on a db table's period line.
void PutPeriod(TextOut& out, double period) {
  char digits[PeriodDigitsMax + 1];
  const std::size_t n = PeriodDigits(period, digits, sizeof digits);
  // No digits means they did not fit; clearing ok makes the caller's final check fail instead of
  // leaving a period line without a number.
  if (n == 0) out.ok = false;
  out.Put("sampling period ").Put(digits, n).Put(" us");
}

// Continues and closes the C comment that FormatCDeclaration opens before the period.
const char CComment[] = ":\n   64 sine bytes, then 64 cosine bytes, earliest sample in bit 7. */\n";

// The bytes of a form after its head: the mask's lines and the form's end.
std::size_t BodySize(TableFormat format, std::size_t nameLen, bool sectioned) {
  // These sizes must cover what FormatTable appends, so change both together. In C form each byte
  // takes 6 characters and each group of eight adds a space and a line end, plus 3 for the closing
  // line: 128 bytes need 768 + 32 + 3 = 803.
  switch (format) {
    case TableFormat::Gas:
      return ToneMaskSize * GasLineMax + std::strlen("\t.size , . - \n") + 2 * nameLen +
             (sectioned ? std::strlen("\t.popsection\n") : 0);
    case TableFormat::C: return ToneMaskSize * 6 + 2 * (ToneMaskSize / 8) + 3;
    case TableFormat::Bin: return ToneMaskSize;
    case TableFormat::Db: break;
  }
  return ToneMaskSize * DataLineMax;
}

}  // namespace

const char* TableExtension(TableFormat format) {
  switch (format) {
    case TableFormat::Gas: return ".s";
    case TableFormat::C: return ".c";
    case TableFormat::Bin: return ".bin";
    case TableFormat::Db: break;
  }
  return ".asm";
}

std::size_t CSymbolOfLabel(const char* label, char (&name)[LabelMax + 1]) {
  std::size_t n = 0;
  // Also refuses an empty label, whose first character is the terminating NUL.
  if (!IsIdentifierStart(label[0])) return 0;
  while (IsIdentifierChar(label[n]) && n < LabelMax) ++n;
  const char* rest = label + n;
  // The whole rest must match, so "tone:" gives 4, while "tone: x" or a name longer than LabelMax
  // gives 0.
  if (std::strcmp(rest, ":") != 0 && std::strcmp(rest, ":\n") != 0) return 0;
  std::memcpy(name, label, n);
  name[n] = 0;
  return n;
}

bool CAttributesOf(const TableStyle& style, char* out, std::size_t size) {
  TextOut text(out, size);
  if (*style.cAttributes != 0) text.Put(" ").Put(style.cAttributes);
  if (*style.section != 0) text.Put(" __attribute__((section(\"").Put(style.section).Put("\")))");
  if (style.align > 1) text.Put(" __attribute__((aligned(").Number(style.align).Put(")))");
  // Strictly less than size, to leave room for the terminating NUL.
  if (text.ok && text.len < size) {
    out[text.len] = 0;
    return true;
  }
  return false;
}

std::size_t FormatHead(const TableStyle& style, char (&head)[TableSize]) {
  TextOut out(head, sizeof head);
  char name[LabelMax + 1];
  const std::size_t nameLen = CSymbolOfLabel(style.label, name);
  switch (style.format) {
    case TableFormat::Db: {
      char db[LabelMax + LineSize];
      const std::size_t len = TableHead(style.label, style.period, db);
      // TableHead signals failure with 0, which here is a valid length (Bin), so it is translated.
      if (len == 0) return TableHeadFailed;
      out.Put(db, len);
      break;
    }
    case TableFormat::Gas: {
      if (std::strlen(style.label) > LabelMax) return TableHeadFailed;
      if (*style.section != 0) out.Put("\t.pushsection ").Put(style.section).Put(",\"a\"\n");
      // Alignment follows the section switch and precedes the label, so it acts in the table's own
      // section and on the label's address.
      if (style.align > 1) out.Put("\t.balign ").Number(style.align).Put("\n");
      if (nameLen != 0 && style.global) out.Put("\t.global ").Put(name, nameLen).Put("\n");
      if (nameLen != 0) out.Put("\t.type ").Put(name, nameLen).Put(", %object\n");
      out.Put(style.label).Put("/* ");
      PutPeriod(out, style.period);
      out.Put("; 64 sine bytes, then 64 cosine bytes, earliest sample in bit 7 */\n");
      break;
    }
    case TableFormat::C: {
      char attributes[LabelMax];
      if (nameLen == 0 || !CAttributesOf(style, attributes, sizeof attributes)) return TableHeadFailed;
      if (*style.cHeader != 0) out.Put("#include \"").Put(style.cHeader).Put("\"\n\n");
      out.Put("const unsigned char ").Put(name, nameLen).Put("[128]").Put(attributes).Put(" = {\n");
      break;
    }
    case TableFormat::Bin: break;
  }
  // FormatTable relies on this check for its unchecked copies into a buffer of the same size.
  if (!out.ok || out.len + BodySize(style.format, nameLen, *style.section != 0) > sizeof head)
    return TableHeadFailed;
  return out.len;
}

std::size_t FormatCDeclaration(const TableStyle& style, char (&out)[TableSize]) {
  char name[LabelMax + 1];
  const std::size_t nameLen = CSymbolOfLabel(style.label, name);
  if (nameLen == 0) return TableHeadFailed;
  // The placement, not the free attributes (see Formats.h).
  TableStyle placed = style;
  // Only the local copy changes; an empty string makes CAttributesOf skip this part.
  placed.cAttributes = "";
  char attributes[LabelMax];
  if (!CAttributesOf(placed, attributes, sizeof attributes)) return TableHeadFailed;
  TextOut text(out, sizeof out);
  text.Put("#ifndef TONETAB_").Put(name, nameLen).Put("_H\n#define TONETAB_").Put(name, nameLen).Put("_H\n");
  if (*style.cInclude != 0) text.Put("#include ").Put(style.cInclude).Put("\n");
  text.Put("\n/* One-bit tone reference table, ");
  PutPeriod(text, style.period);
  text.Put(CComment).Put("#ifdef __cplusplus\nextern \"C\" {\n#endif\n");
  text.Put("extern const unsigned char ").Put(name, nameLen).Put("[128]").Put(attributes).Put(";\n");
  text.Put("#ifdef __cplusplus\n}\n#endif\n\n#endif\n");
  return text.ok ? text.len : TableHeadFailed;
}

std::size_t FormatTable(const TableStyle& style, const char* head, std::size_t headLen, const ToneMask mask,
                        char (&out)[TableSize]) {
  const TableFormat format = style.format;
  if (format == TableFormat::Db) return TableText(head, headLen, mask, out);
  // FormatHead has made sure that the whole table fits.
  std::memcpy(out, head, headLen);
  std::size_t len = headLen;
  for (int i = 0; i < ToneMaskSize; ++i) {
    const unsigned v = mask[i];
    switch (format) {
      case TableFormat::Gas: {
        // The high four bits come first: 0xa5 gives digits 10 and 5, written as a5.
        const char line[] = {'\t', '.', 'b', 'y', 't', 'e', '\t', '0', 'x', Hex[v >> 4], Hex[v & 15], '\n'};
        std::memcpy(out + len, line, sizeof line);
        len += sizeof line;
        break;
      }
      case TableFormat::C: {
        // Eight bytes to a line.
        const char item[] = {' ', '0', 'x', Hex[v >> 4], Hex[v & 15], ','};
        if (i % 8 == 0) out[len++] = ' ';
        std::memcpy(out + len, item, sizeof item);
        len += sizeof item;
        if (i % 8 == 7) out[len++] = '\n';
        break;
      }
      default:
        out[len++] = static_cast<char>(v);
        break;
    }
  }
  TextOut tail(out + len, sizeof out - len);
  if (format == TableFormat::C) tail.Put("};\n");
  char name[LabelMax + 1];
  const std::size_t nameLen = format == TableFormat::Gas ? CSymbolOfLabel(style.label, name) : 0;
  // The size is the distance from the label to the current position, so this line must follow the
  // last byte and come before the section is left.
  if (nameLen != 0) tail.Put("\t.size ").Put(name, nameLen).Put(", . - ").Put(name, nameLen).Put("\n");
  // Pairs with the .pushsection in FormatHead, under the same condition.
  if (format == TableFormat::Gas && *style.section != 0) tail.Put("\t.popsection\n");
  return len + tail.len;
}
