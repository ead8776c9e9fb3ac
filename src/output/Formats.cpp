#include "output/Formats.h"

#include <cstring>

#include "output/PeriodDigits.h"
#include "output/TableText.h"

namespace {

const char Hex[] = "0123456789abcdef";

bool IsIdentifierStart(char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// Appends the n bytes at s to out at *len, when they fit.
bool Append(char (&out)[TableSize], std::size_t* len, const char* s, std::size_t n) {
  if (*len + n > sizeof out) return false;
  std::memcpy(out + *len, s, n);
  *len += n;
  return true;
}
bool Append(char (&out)[TableSize], std::size_t* len, const char* s) { return Append(out, len, s, std::strlen(s)); }

// " sampling period <microseconds> us", the digits as on a db table's period line.
bool AppendPeriod(char (&out)[TableSize], std::size_t* len, double period) {
  char digits[PeriodDigitsMax + 1];
  const std::size_t n = PeriodDigits(period, digits, sizeof digits);
  return n != 0 && Append(out, len, "sampling period ") && Append(out, len, digits, n) && Append(out, len, " us");
}

}  // namespace

const char* TableExtension(TableFormat format) {
  switch (format) {
    case TableFormat::Gas: return ".s";
    case TableFormat::C: return ".h";
    case TableFormat::Bin: return ".bin";
    case TableFormat::Db: break;
  }
  return ".asm";
}

std::size_t CSymbolOfLabel(const char* label, char (&name)[LabelMax + 1]) {
  std::size_t n = 0;
  if (!IsIdentifierStart(label[0])) return 0;
  while (IsIdentifierChar(label[n]) && n < LabelMax) ++n;
  const char* rest = label + n;
  if (std::strcmp(rest, ":") != 0 && std::strcmp(rest, ":\n") != 0) return 0;
  std::memcpy(name, label, n);
  name[n] = 0;
  return n;
}

std::size_t FormatHead(const TableStyle& style, char (&head)[TableSize]) {
  std::size_t len = 0;
  switch (style.format) {
    case TableFormat::Db: {
      char db[LabelMax + LineSize];
      len = TableHead(style.label, style.period, db);
      if (len == 0) return TableHeadFailed;
      std::memcpy(head, db, len);
      return len;
    }
    case TableFormat::Gas: {
      std::size_t labelLen = 0;
      for (const char* p = style.label; *p != 0; ++p) {
        if (++labelLen > LabelMax) return TableHeadFailed;
      }
      if (!Append(head, &len, style.label, labelLen) || !Append(head, &len, "/* ") ||
          !AppendPeriod(head, &len, style.period) ||
          !Append(head, &len, "; 64 sine bytes, then 64 cosine bytes, earliest sample in bit 7 */\n"))
        return TableHeadFailed;
      return len;
    }
    case TableFormat::C: {
      char name[LabelMax + 1];
      const std::size_t nameLen = CSymbolOfLabel(style.label, name);
      if (nameLen == 0) return TableHeadFailed;
      if (!Append(head, &len, "/* One-bit tone reference table, ") || !AppendPeriod(head, &len, style.period) ||
          !Append(head, &len, ":\n   64 sine bytes, then 64 cosine bytes, earliest sample in bit 7. */\n") ||
          !Append(head, &len, "static const unsigned char ") || !Append(head, &len, name, nameLen) ||
          !Append(head, &len, "[128] = {\n"))
        return TableHeadFailed;
      return len;
    }
    case TableFormat::Bin: break;
  }
  return 0;
}

std::size_t FormatTable(TableFormat format, const char* head, std::size_t headLen, const ToneMask mask,
                        char (&out)[TableSize]) {
  if (format == TableFormat::Db) return TableText(head, headLen, mask, out);
  std::memcpy(out, head, headLen);
  std::size_t len = headLen;
  for (int i = 0; i < ToneMaskSize; ++i) {
    const unsigned v = mask[i];
    switch (format) {
      case TableFormat::Gas: {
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
  if (format == TableFormat::C) {
    std::memcpy(out + len, "};\n", 3);
    len += 3;
  }
  return len;
}
