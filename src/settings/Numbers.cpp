/*
 * Turns text into numbers, reporting each outcome as an enum and writing *value only on success.
 * ParseWhole adds up digits as it reads. ParseDecimal first checks the form of the whole text and
 * notes where its first nonzero digit stands, then leaves the conversion to std::from_chars and
 * uses its notes to explain a failure.
 */
#include "settings/Numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

Whole ParseWhole(const char* text, unsigned long max, unsigned long* value) {
  if (*text == 0) return Whole::NotWhole;
  unsigned long v = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (!IsDigit(*p)) return Whole::NotWhole;
    v = v * 10 + static_cast<unsigned long>(*p - '0');
    // With max 255, 2569x ends at 256 as TooLarge; its x is never reached.
    if (v > max) return Whole::TooLarge;
  }
  *value = v;
  return Whole::Ok;
}

Decimal ParseDecimal(const char* text, double* value) {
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
  if (intDigits + fracDigits == 0) return Decimal::NotDecimal;
  long exponent = 0;
  int expDigits = 0;
  bool negative = false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return Decimal::NotDecimal;
    while (*p == '0') ++p;
    for (; IsDigit(*p); ++p) {
      // (Counted on, not added up, past 6 digits: the text is read to its end first.)
      if (++expDigits <= 6) exponent = exponent * 10 + (*p - '0');
    }
  }
  if (*p != 0) return Decimal::NotDecimal;
  // Zero is settled before the exponent's length is judged, so 0e9999999 is 0 rather than
  // ExponentTooLong.
  if (firstNonzero < 0) {
    *value = 0;
    return Decimal::Ok;
  }
  if (expDigits > 6) return Decimal::ExponentTooLong;
  // The decimal exponent of the first significant digit.
  const long e10 = intDigits - 1 - firstNonzero + (negative ? -exponent : exponent);
  double d = 0;
  const std::from_chars_result r = std::from_chars(text, p, d, std::chars_format::general);
  // from_chars has one error for both too large and too small; the sign of e10 tells which.
  if (r.ec == std::errc::result_out_of_range) return e10 < 0 ? Decimal::BelowRange : Decimal::AboveRange;
  if (r.ec != std::errc() || r.ptr != p) return Decimal::NotDecimal;
  if (d == 0) return Decimal::BelowRange;
  if (!std::isfinite(d)) return Decimal::AboveRange;
  *value = d;
  return Decimal::Ok;
}
