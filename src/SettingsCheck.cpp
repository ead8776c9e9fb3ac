/*
 * Turns settings given as text into numbers and code page 866 bytes, or answers the rule that a
 * text breaks. CheckSweepTexts runs the number checks and stops at the first refusal. The path
 * check takes endFreq as a number, so the sweep has to be read before it. Some refusals are
 * written into the caller's buffers and last no longer than those do.
 */
#include "SettingsCheck.h"

#include <cstdio>
#include <cstring>

#include "settings/Cp866.h"
#include "settings/Numbers.h"
#include "settings/Utf8.h"

namespace {

// A frequency or a step: a whole number from 0 to 65535.
const char* CheckFrequency(const char* text, std::uint16_t* value) {
  unsigned long v = 0;
  switch (ParseWhole(text, 65535, &v)) {
    case Whole::Ok:
      *value = static_cast<std::uint16_t>(v);
      // The value is stored on this path alone; a refusal leaves it as it was.
      return nullptr;
    case Whole::TooLarge:
      return "a frequency or step must be a whole number from 0 to 65535 (the sweep is 16-bit)";
    case Whole::NotWhole:
      break;
  }
  return "a frequency or step must be a whole number from 0 to 65535";
}

const char* CheckStep(std::uint16_t Step) {
  return Step == 0 ? "the step must be at least 1, or the sweep never moves on" : nullptr;
}

const char* CheckSweepEnd(std::uint16_t endFreq, std::uint16_t Step) {
  // Added as unsigned long, so the sum itself can't wrap even where int has 16 bits: 65000 + 535
  // passes, 65000 + 536 is refused.
  if (static_cast<unsigned long>(endFreq) + Step <= 65535) return nullptr;
  return "the sum must be at most 65535: the 16-bit frequency would wrap around and the sweep would never end";
}

// The sampling period: a decimal number, positive and below 1e93 s.
const char* CheckPeriod(const char* text, double* value) {
  double d = 0;
  switch (ParseDecimal(text, &d)) {
    case Decimal::NotDecimal:
      return "the sampling period must be a decimal number such as 0.0001, 1e-4 or 2.5E-5";
    case Decimal::ExponentTooLong:
      return "the sampling period must round to a positive finite double (its exponent is out of range)";
    case Decimal::BelowRange:
      return "the sampling period rounds to zero as a double (it must be above 2^-1075, about 2.4703e-324 s)";
    case Decimal::AboveRange:
      break;
    case Decimal::Ok:
      // A zero written as such, unlike BelowRange, where a number too small for a double was
      // rounded to zero.
      if (d == 0) return "the sampling period must be a positive number";
      if (d < 1e93) {
        *value = d;
        return nullptr;
      }
      // A double of 1e93 or more shares the refusal of AboveRange below.
      break;
  }
  return "the sampling period must round to a double below 1e93 s (at most 9.99999999999999985e92 s), or its "
         "microseconds would not fit the period line's 128-character buffer";
}

}  // namespace

const char* CheckSweepTexts(const SweepTexts& texts, SweepNumbers* numbers, const char** option, const char** text,
                            char (&both)[48]) {
  const char* rule = nullptr;
  // Answers rule as it stands at the call, so each condition below assigns it first.
  const auto refused = [&](const char* o, const char* t) {
    *option = o;
    *text = t;
    return rule;
  };
  // The numbers are filled one at a time, so after a refusal some may already be new; they count
  // as a set when the answer is nullptr.
  if ((rule = CheckFrequency(texts.begFreq, &numbers->begFreq))) return refused("--beg-freq", texts.begFreq);
  if ((rule = CheckFrequency(texts.endFreq, &numbers->endFreq))) return refused("--end-freq", texts.endFreq);
  // CheckStep runs after CheckFrequency has accepted the text, when numbers->Step holds its value.
  if ((rule = CheckFrequency(texts.Step, &numbers->Step)) || (rule = CheckStep(numbers->Step)))
    return refused("--step", texts.Step);
  if ((rule = CheckSweepEnd(numbers->endFreq, numbers->Step))) {
    // Leading zeros can make accepted texts long, so the sum is cut to fit the buffer. *text then
    // points into both.
    std::snprintf(both, sizeof both, "%s + %s", texts.endFreq, texts.Step);
    return refused("--end-freq + --step", both);
  }
  if ((rule = CheckPeriod(texts.Diskret, &numbers->Diskret))) return refused("--diskret", texts.Diskret);
  return nullptr;
}

const char* CheckStartPath(const char* prefix, std::uint16_t endFreq, std::size_t extensionLen, char (&why)[160]) {
  // The highest frequency has the most digits, so its name is the longest. With NameMax 127,
  // endFreq 12000 and a four-byte extension, the prefix may have 127 - 5 - 4 = 118 bytes.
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
  for (const char* p = text; *p != 0;) {
    // Preset for the two characters \n: a line end that takes up 2 bytes of the text. Anything
    // else is decoded.
    Utf8Char c = {'\n', 2, true};
    if (p[0] != '\\' || p[1] != 'n') c = DecodeUtf8(p);
    if (!c.ok) {
      const char* const head = "the label goes into tables in code page 866, which has no bytes ";
      std::size_t at = std::strlen(head);
      std::memcpy(why, head, at);
      // Each byte appears as four characters, such as \xD0, hence the step of 4.
      for (int k = 0; k < c.length; ++k, at += 4)
        std::snprintf(why + at, sizeof why - at, "\\x%02X", static_cast<unsigned char>(p[k]));
      std::snprintf(why + at, sizeof why - at, " (not UTF-8)");
      return why;
    }
    const int b = Cp866OfCodePoint(c.cp);
    if (b < 0) {
      std::snprintf(why, sizeof why, "the label goes into tables in code page 866, which has no U+%lX", c.cp);
      return why;
    }
    // written counts a line end as CR LF, n as one byte: A\nB makes 4 written and 3 stored. As n
    // never exceeds written, the closing NUL still has room.
    written += b == '\n' ? 2 : 1;
    if (written > LabelMax) tooLong = true;
    // Storing stops once the label is too long, but the walk goes on, so the refusal can name the
    // full length.
    if (!tooLong) cp866[n++] = static_cast<char>(b);
    p += c.length;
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
  // An exact match, case included; the first letter then tells the two apart.
  if (std::strcmp(text, "cp866") == 0 || std::strcmp(text, "utf-8") == 0) {
    *utf8 = text[0] == 'u';
    return nullptr;
  }
  return "the console encoding must be cp866 or utf-8";
}
