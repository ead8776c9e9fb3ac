#include "SettingsCheck.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

// Code page 866, bytes 0x80..0xFF: the Unicode code point of each.
constexpr unsigned short Cp866High[128] = {
    0x410, 0x411, 0x412, 0x413, 0x414, 0x415, 0x416, 0x417,
    0x418, 0x419, 0x41a, 0x41b, 0x41c, 0x41d, 0x41e, 0x41f,
    0x420, 0x421, 0x422, 0x423, 0x424, 0x425, 0x426, 0x427,
    0x428, 0x429, 0x42a, 0x42b, 0x42c, 0x42d, 0x42e, 0x42f,
    0x430, 0x431, 0x432, 0x433, 0x434, 0x435, 0x436, 0x437,
    0x438, 0x439, 0x43a, 0x43b, 0x43c, 0x43d, 0x43e, 0x43f,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255d, 0x255c, 0x255b, 0x2510,
    0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f,
    0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256b,
    0x256a, 0x2518, 0x250c, 0x2588, 0x2584, 0x258c, 0x2590, 0x2580,
    0x440, 0x441, 0x442, 0x443, 0x444, 0x445, 0x446, 0x447,
    0x448, 0x449, 0x44a, 0x44b, 0x44c, 0x44d, 0x44e, 0x44f,
    0x401, 0x451, 0x404, 0x454, 0x407, 0x457, 0x40e, 0x45e,
    0xb0, 0x2219, 0xb7, 0x221a, 0x2116, 0xa4, 0x25a0, 0xa0,
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int Cp866OfCodePoint(unsigned long cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i) {
    if (Cp866High[i] == cp) return 0x80 + i;
  }
  return -1;
}

const char* CheckFrequency(const char* text, std::uint16_t* value) {
  const char* const rule = "a frequency or step must be a whole number from 0 to 65535";
  if (*text == 0) return rule;
  unsigned long v = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (!IsDigit(*p)) return rule;
    v = v * 10 + static_cast<unsigned long>(*p - '0');
    if (v > 65535) return "a frequency or step must be a whole number from 0 to 65535 (the sweep is 16-bit)";
  }
  *value = static_cast<std::uint16_t>(v);
  return nullptr;
}

const char* CheckStep(std::uint16_t Step) {
  return Step == 0 ? "the step must be at least 1, or the sweep never moves on" : nullptr;
}

const char* CheckSweepEnd(std::uint16_t endFreq, std::uint16_t Step) {
  if (static_cast<unsigned long>(endFreq) + Step <= 65535) return nullptr;
  return "the sum must be at most 65535: the 16-bit frequency would wrap around and the sweep would never end";
}

const char* CheckPeriod(const char* text, double* value) {
  const char* const form = "the sampling period must be a decimal number such as 0.0001, 1e-4 or 2.5E-5";
  // digits [. digits] [e|E [+|-] digits], with at least one digit before the exponent
  const char* p = text;
  long intDigits = 0, fracDigits = 0, firstNonzero = -1, digitIndex = 0;
  for (; IsDigit(*p); ++p, ++intDigits, ++digitIndex) {
    if (*p != '0' && firstNonzero < 0) firstNonzero = digitIndex;
  }
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p, ++fracDigits, ++digitIndex) {
      if (*p != '0' && firstNonzero < 0) firstNonzero = digitIndex;
    }
  }
  if (intDigits + fracDigits == 0) return form;
  long exponent = 0;
  bool negative = false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return form;
    while (*p == '0') ++p;
    int expDigits = 0;
    for (; IsDigit(*p); ++p) {
      if (++expDigits > 6)
        return "the sampling period must round to a positive finite double (its exponent is out of range)";
      exponent = exponent * 10 + (*p - '0');
    }
  }
  if (*p != 0) return form;
  if (firstNonzero < 0) return "the sampling period must be a positive number";
  const long e10 = intDigits - 1 - firstNonzero + (negative ? -exponent : exponent);
  const char* const tooSmall =
      "the sampling period rounds to zero as a double (it must be above 2^-1075, about 2.4703e-324 s)";
  const char* const tooLarge =
      "the sampling period must round to a double below 1e93 s (at most 9.99999999999999985e92 s), or its "
      "microseconds would not fit the period line's 128-character buffer";
  double d = 0;
  const std::from_chars_result r = std::from_chars(text, p, d, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return e10 < 0 ? tooSmall : tooLarge;
  if (r.ec != std::errc() || r.ptr != p) return form;
  if (!(d > 0)) return tooSmall;
  if (!(d < 1e93)) return tooLarge;
  *value = d;
  return nullptr;
}

const char* CheckSweepTexts(const SweepTexts& texts, SweepNumbers* numbers, const char** option, const char** text,
                            char (&both)[48]) {
  const char* rule = nullptr;
  const auto refused = [&](const char* o, const char* t) {
    *option = o;
    *text = t;
    return rule;
  };
  if ((rule = CheckFrequency(texts.begFreq, &numbers->begFreq))) return refused("--beg-freq", texts.begFreq);
  if ((rule = CheckFrequency(texts.endFreq, &numbers->endFreq))) return refused("--end-freq", texts.endFreq);
  if ((rule = CheckFrequency(texts.Step, &numbers->Step)) || (rule = CheckStep(numbers->Step)))
    return refused("--step", texts.Step);
  if ((rule = CheckSweepEnd(numbers->endFreq, numbers->Step))) {
    std::snprintf(both, sizeof both, "%s + %s", texts.endFreq, texts.Step);
    return refused("--end-freq + --step", both);
  }
  if ((rule = CheckPeriod(texts.Diskret, &numbers->Diskret))) return refused("--diskret", texts.Diskret);
  return nullptr;
}

const char* CheckStartPath(const char* prefix, std::uint16_t endFreq, std::size_t extensionLen, char (&why)[160]) {
  std::size_t digits = 1;
  for (unsigned v = endFreq; v >= 10; v /= 10) ++digits;
  const std::size_t pathLen = std::strlen(prefix), nameLen = pathLen + digits + extensionLen;
  if (nameLen <= NameMax) return nullptr;
  std::snprintf(why, sizeof why,
                "the path is %zu bytes long, so the longest table name would be %zu bytes; at most %zu fit", pathLen,
                nameLen, NameMax);
  return why;
}

const char* CheckLabel(const char* text, char (&cp866)[LabelMax + 1], char (&why)[160]) {
  std::size_t n = 0, written = 0;
  bool tooLong = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    unsigned long cp = 0;
    int more = 0;
    if (p[0] == '\\' && p[1] == 'n') {
      cp = '\n';
      more = 1;
    } else if (p[0] < 0x80) {
      cp = p[0];
    } else {
      if (p[0] >= 0xF8) {
        more = -1;
      } else if (p[0] >= 0xF0) {
        more = 3;
        cp = p[0] & 7u;
      } else if (p[0] >= 0xE0) {
        more = 2;
        cp = p[0] & 15u;
      } else if (p[0] >= 0xC0) {
        more = 1;
        cp = p[0] & 31u;
      } else {
        more = -1;
      }
      for (int k = 1; k <= more; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
          more = -1;
          break;
        }
        cp = cp * 64 + (p[k] & 63u);
      }
      if (more < 0) {
        std::snprintf(why, sizeof why, "the label goes into tables in code page 866, which has no bytes \\x%02X (not UTF-8)",
                      p[0]);
        return why;
      }
    }
    const int b = Cp866OfCodePoint(cp);
    if (b < 0) {
      std::snprintf(why, sizeof why, "the label goes into tables in code page 866, which has no U+%lX", cp);
      return why;
    }
    written += b == '\n' ? 2 : 1;
    if (written > LabelMax) tooLong = true;
    if (!tooLong) cp866[n++] = static_cast<char>(b);
    p += 1 + more;
  }
  if (tooLong) {
    std::snprintf(why, sizeof why,
                  "the label is %zu bytes long as written into a table (each line end as CR LF); at most %zu fit",
                  written, LabelMax);
    return why;
  }
  cp866[n] = 0;
  return nullptr;
}

const char* CheckConsoleEncoding(const char* text, bool* utf8) {
  if (std::strcmp(text, "cp866") == 0 || std::strcmp(text, "utf-8") == 0) {
    *utf8 = text[0] == 'u';
    return nullptr;
  }
  return "the console encoding must be cp866 or utf-8";
}
