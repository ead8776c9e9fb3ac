/*
 * Builds a table's file name from prefix, decimal frequency and extension; the digits are filled
 * in from the buffer's end.
 */
#include "TableName.h"

#include <cstddef>

const char* FrequencyDigits(std::uint16_t Freq, char (&digits)[6]) {
  std::size_t d = sizeof digits;
  digits[--d] = 0;
  // Runs at least once, so 0 gives "0"; 65535 and the NUL fill all six bytes.
  do {
    digits[--d] = static_cast<char>('0' + Freq % 10);
    Freq = static_cast<std::uint16_t>(Freq / 10);
  } while (Freq != 0);
  return digits + d;
}

void MakeTableName(char (&fName)[NameSize], const char* prefix, std::uint16_t Freq, const char* extension) {
  char buffer[6];
  const char* pieces[] = {prefix, FrequencyDigits(Freq, buffer), extension};
  std::size_t end = 0;
  for (const char* p : pieces) {
    while (*p && end + 1 < sizeof fName) fName[end++] = *p++;
  }
  fName[end] = 0;
}
