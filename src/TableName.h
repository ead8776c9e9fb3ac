// The name of a frequency's table file.
#pragma once

#include <cstdint>

#include "Limits.h"

// Writes into fName (borrowed) prefix, the decimal digits of Freq and
// extension ("1480.asm" with an empty prefix). The settings are checked so
// that the name fits; a longer one is cut at NameMax bytes.
void MakeTableName(char (&fName)[NameSize], const char* prefix, std::uint16_t Freq, const char* extension = ".asm");
