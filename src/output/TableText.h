// A tone mask as the bytes of its assembler table (no disk involved).
#pragma once

#include <cstddef>

#include "Limits.h"
#include "mask/ToneMask.h"

// Writes into head (borrowed) the lines every table starts with: label
// (code page 866, each "\n" as CR LF), then ";период дискретизации ",
// the period in whole microseconds and " мкс" (code page 866) with CR LF.
// Answers the length, or 0 when the label is over LabelMax bytes as written
// or the period's digits do not fit the line.
std::size_t TableHead(const char* label, double period, char (&head)[LabelMax + LineSize]);

// Writes into out (borrowed) a whole table: the headLen bytes of head, then
// one line per mask byte, TAB TAB "db" TAB "0", the byte in lowercase
// hexadecimal without leading zeros, "h", CR LF. Answers the length.
std::size_t TableText(const char* head, std::size_t headLen, const ToneMask mask, char (&out)[TableSize]);
