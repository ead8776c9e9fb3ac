// The table writer: one tone mask as an assembler source file.
#pragma once

#include <cstdint>

#include "mask/ToneMask.h"
#include "output/TableFormat.h"

// Sets the form, label and period of the tables CreateFile writes from now
// on (style and its label borrowed for as long as they are in use). Until it
// is called, the tables are the program's built-in ones: db tables with the
// built-in label and period.
void UseTableStyle(const TableStyle& style);

// Writes mask (borrowed, read only) as the table file NameFile (at most 127
// characters): the label line(s), the period line, one "db" line per mask
// byte, in code page 866 with CR LF line ends (or the style's other form). An earlier file of that name is
// deleted first; a failed deletion is reported on standard output and is not
// a failure, except that a read-only table (no write permission bit) is never
// deleted or replaced. Answers 1 when the whole file was written and closed;
// 0 after printing why not, when it cannot be opened or written in full (a
// file that could not be written in full is removed again). With the style's
// keepUnchanged, a file that already holds exactly the table's bytes is left
// untouched and reported as nothing.
std::uint8_t CreateFile(const char* NameFile, const ToneMask mask);
