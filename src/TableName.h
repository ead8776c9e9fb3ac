// The name of a frequency's table file.
#pragma once

#include <cstdint>

// Writes into fName (128 characters, borrowed) prefix, the decimal digits of
// Freq and ".asm" ("1480.asm" with an empty prefix). The built-in settings
// guarantee the name fits; a longer one is cut at 127 characters.
void MakeTableName(char (&fName)[128], const char* prefix, std::uint16_t Freq);
