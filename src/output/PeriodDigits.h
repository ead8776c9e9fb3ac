// The digits of the sampling period on a table's period line.
#pragma once

#include <cstddef>

// Writes into out (size bytes, borrowed) the period rounded to six decimal
// places as a string of digits without decimal point, sign or leading zeros,
// as the classic fcvt conversion gives it: the period in whole microseconds
// (0.0001 gives "100"); a period that rounds to zero gives "0000000". Answers
// the number of digits, or 0 when they do not fit.
std::size_t PeriodDigits(double period, char* out, std::size_t size);
