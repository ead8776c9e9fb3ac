/*
 * Turns host error numbers into the run-time library's codes and prints the text for a code.
 * ErrnoToCode yields either a code that has a row in the table or a negative number, and PrintErr
 * takes both: a row with a text is printed in one or two pieces, and everything else goes to the
 * message with the number in it. The two functions share no changing state, only the constant
 * table, so a new mapping needs a row with a text at the same index.
 */
#include "output/PrintErr.h"

#include <cerrno>

#include "platform/Console.h"
#include "output/Messages.h"

namespace {

inline constexpr auto Err_Unknown = Console(u8"Непонятная error %d\n");
// Checked while compiling, so an edit that brings in such a character stops the build.
static_assert(Err_Unknown.ok, "a console text has a character code page 866 lacks");

// Texts by code; codes 2 and 15 are printed in two pieces, code 18 ends
// with a colon after its line end.
struct CodeText {
  // Null for a code without a text, which PrintErr then treats as unknown; second is null where
  // the text is in one piece.
  const char* first;
  const char* second;
};

// The number in each name is its index in Texts; those with a b are second pieces, whose first
// pieces stand in the table itself.
inline constexpr auto T0 = CrLf("Error 0\n");
inline constexpr auto T1 = CrLf("Invalid function number\n");
inline constexpr auto T2b = CrLf("no such file or directory\n");
inline constexpr auto T3 = CrLf("Path not found\n");
inline constexpr auto T4 = CrLf("Too many open files\n");
inline constexpr auto T5 = CrLf("Permission denied\n");
inline constexpr auto T6 = CrLf("Bad file number\n");
inline constexpr auto T7 = CrLf("Memory blocks destroyed\n");
inline constexpr auto T8 = CrLf("Not enough core\n");
inline constexpr auto T9 = CrLf("Invalid memory block address\n");
inline constexpr auto T10 = CrLf("Invalid environment\n");
inline constexpr auto T11 = CrLf("Invalid format\n");
inline constexpr auto T12 = CrLf("Invalid access code\n");
inline constexpr auto T13 = CrLf("Invalid data\n");
inline constexpr auto T15b = CrLf("no such device\n");
inline constexpr auto T16 = CrLf("Attempt to remove CurDir\n");
inline constexpr auto T17 = CrLf("Not same device\n");
inline constexpr auto T18 = CrLf("No more files\n:");
inline constexpr auto T19 = CrLf("Invalid argument\n");
inline constexpr auto T20 = CrLf("Arg list too long\n");
inline constexpr auto T21 = CrLf("Exec format error\n");
inline constexpr auto T22 = CrLf("Cross-device link\n");
inline constexpr auto T33 = CrLf("Math argument\n");
inline constexpr auto T34 = CrLf("Result too large\n");
inline constexpr auto T35 = CrLf("File already exists\n");

constexpr std::uint16_t TopCode = 35;
// The position is the code, so the empty rows (14 and 23 to 32) must stay: dropping one would
// shift every text after it.
const CodeText Texts[TopCode + 1] = {
    {T0.s, nullptr},  {T1.s, nullptr},  {"File not found or ", T2b.s},
    {T3.s, nullptr},  {T4.s, nullptr},  {T5.s, nullptr},
    {T6.s, nullptr},  {T7.s, nullptr},  {T8.s, nullptr},
    {T9.s, nullptr},  {T10.s, nullptr}, {T11.s, nullptr},
    {T12.s, nullptr}, {T13.s, nullptr}, {nullptr, nullptr},
    {"Invalid drive specified or ", T15b.s},
    {T16.s, nullptr}, {T17.s, nullptr}, {T18.s, nullptr},
    {T19.s, nullptr}, {T20.s, nullptr}, {T21.s, nullptr},
    {T22.s, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {T33.s, nullptr},
    {T34.s, nullptr}, {T35.s, nullptr},
};

}  // namespace

void PrintErr(std::int16_t aaa) {
  // Unsigned, so that one comparison also rejects negative codes: -5 becomes 65531, far above
  // TopCode.
  const std::uint16_t code = static_cast<std::uint16_t>(aaa);
  if (code <= TopCode && Texts[code].first != nullptr) {
    ConsolePuts(Texts[code].first);
    if (Texts[code].second != nullptr) ConsolePuts(Texts[code].second);
    return;
  }
  // Passes aaa, not code, so that the number keeps its sign.
  ConsolePrintNumber(Err_Unknown.s(), aaa);
}

std::int16_t ErrnoToCode(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    // Several conditions share a code here, so the printed text no longer tells them apart: a
    // directory in the way also reads "Permission denied".
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case ENODEV:
    case ENXIO: return 15;
    case EINVAL: return 19;
    case E2BIG: return 20;
    case ENOEXEC: return 21;
    case EXDEV: return 22;
    case EDOM: return 33;
    case ERANGE: return 34;
    case EEXIST: return 35;
    default: break;
  }
  // No text of its own: a negative code reaches the last row of the table.
  if (err > 0 && err <= 32767) return static_cast<std::int16_t>(-err);
  // For a negative err or one too large for 16 bits; the line above goes no lower than -32767, so
  // this value stays distinct.
  return -32768;
}
