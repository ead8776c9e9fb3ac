// The numbers of the settings and arguments given as text: whole numbers
// and decimal numbers, each read by one rule.
#pragma once

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Whole { Ok, NotWhole, TooLarge };

// text (NUL-terminated, borrowed) as a whole number of decimal digits
// (leading zeros allowed) from 0 to max. Read from the left: a non-digit
// gives NotWhole, and so does an empty text; the first digit that takes the
// value past max gives TooLarge. *value is set only with Ok.
Whole ParseWhole(const char* text, unsigned long max, unsigned long* value);

enum class Decimal { Ok, NotDecimal, ExponentTooLong, BelowRange, AboveRange };

// text (NUL-terminated, borrowed) as a decimal number: digits [. digits]
// [e|E [+|-] digits], with at least one digit before the exponent; no sign,
// no spaces. Ok: *value is the nearest double to it (ties to even, exactly as
// a C++ literal of the same text), finite, and 0 only for a text of zero
// digits. ExponentTooLong: a nonzero number whose exponent has more than 6
// digits (leading zeros aside). BelowRange: a nonzero number that rounds to
// 0 as a double; AboveRange: one beyond the largest double.
Decimal ParseDecimal(const char* text, double* value);
