// The name of a frequency's table file.
#pragma once

#include <cstdint>

#include "Limits.h"

// Writes into digits (borrowed) the decimal digits of Freq, without sign or
// leading zeros, and a NUL; answers where they start within digits.
const char* FrequencyDigits(std::uint16_t Freq, char (&digits)[6]);

// Writes into fName (borrowed) prefix, the decimal digits of Freq and
// extension ("1480.asm" with an empty prefix). The settings are checked so
// that the name fits; a longer one is cut at NameMax bytes.
void MakeTableName(char (&fName)[NameSize], const char* prefix, std::uint16_t Freq, const char* extension = ".asm");
