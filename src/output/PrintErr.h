// The texts of the run-time error codes, and the host's errno mapped onto
// their numbering.
#pragma once

#include <cstdint>

// Prints on standard output the text of error code aaa: the table of the
// run-time library's codes 0..35, "Непонятная error %d" with aaa for any
// code without a text (negative ones included).
void PrintErr(std::int16_t aaa);

// The code whose text names the host condition err (an errno value); a
// condition without a text of its own gives -err, which PrintErr shows as
// "Непонятная error -<err>".
std::int16_t ErrnoToCode(int err);
