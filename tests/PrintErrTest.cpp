// The error texts, exactly, and the host's errno mapped onto their codes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Settings.h"
#include "TestSupport.h"
#include "output/PrintErr.h"

namespace {

// The captured text keeps its line ends, so the comparisons below check each \r\n as well as the
// words.
std::string Printed(std::int16_t code) {
  return ConsoleOf([&] { PrintErr(code); });
}

// "Непонятная error " in the console encoding.
std::string Unknown() {
  // Written as byte escapes, so the expected text does not depend on how this source is encoded:
  // two bytes a letter in UTF-8, one in the other branch. The space after the last escape also
  // ends it; without it the "e" of "error" would be read as another hex digit.
  return ConsoleIsUtf8() ? "\xD0\x9D\xD0\xB5\xD0\xBF\xD0\xBE\xD0\xBD\xD1\x8F\xD1\x82\xD0\xBD\xD0\xB0\xD1\x8F error "
                     : "\x8D\xA5\xAF\xAE\xAD\xEF\xE2\xAD\xA0\xEF error ";
}

TEST(PrintErr, EveryCodeWithAText) {
  struct Case {
    std::int16_t code;
    const char* text;
  };
  // The numbering has gaps at 14 and from 23 to 32, which the next test samples. The colon after
  // the line end of 18 is part of the expected output.
  const Case cases[] = {
      {0, "Error 0\r\n"},
      {1, "Invalid function number\r\n"},
      {2, "File not found or no such file or directory\r\n"},
      {3, "Path not found\r\n"},
      {4, "Too many open files\r\n"},
      {5, "Permission denied\r\n"},
      {6, "Bad file number\r\n"},
      {7, "Memory blocks destroyed\r\n"},
      {8, "Not enough core\r\n"},
      {9, "Invalid memory block address\r\n"},
      {10, "Invalid environment\r\n"},
      {11, "Invalid format\r\n"},
      {12, "Invalid access code\r\n"},
      {13, "Invalid data\r\n"},
      {15, "Invalid drive specified or no such device\r\n"},
      {16, "Attempt to remove CurDir\r\n"},
      {17, "Not same device\r\n"},
      {18, "No more files\r\n:"},
      {19, "Invalid argument\r\n"},
      {20, "Arg list too long\r\n"},
      {21, "Exec format error\r\n"},
      {22, "Cross-device link\r\n"},
      {33, "Math argument\r\n"},
      {34, "Result too large\r\n"},
      {35, "File already exists\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printed(c.code), c.text) << "code " << c.code;
}

TEST(PrintErr, CodesWithoutATextShowTheCode) {
  // Both ends of the gap 23 to 32, the first code past the table, and the limits of int16_t. The
  // sign must survive: -5 prints as "-5", not as the text of 5.
  for (int code : {14, 23, 27, 32, 36, 100, 32767, -1, -5, -32768}) {
    EXPECT_EQ(Printed(static_cast<std::int16_t>(code)), Unknown() + std::to_string(code) + "\r\n")
        << "code " << code;
  }
}

TEST(ErrnoToCode, HostConditionsReachTheTextThatNamesThem) {
  struct Case {
    int err;
    std::int16_t code;
  };
  // Several conditions may share a code, as EACCES, EPERM, EISDIR and EROFS share 5. The codes are
  // not errno values: on Linux EINVAL is 22, which untranslated would print "Cross-device link"
  // instead of 19's "Invalid argument".
  const Case cases[] = {
      {0, 0},        {ENOENT, 2},   {ENOTDIR, 3}, {EMFILE, 4},  {ENFILE, 4},   {EACCES, 5},
      {EPERM, 5},    {EISDIR, 5},   {EROFS, 5},   {EBADF, 6},   {ENOMEM, 8},   {ENODEV, 15},
      {ENXIO, 15},   {EINVAL, 19},  {E2BIG, 20},  {ENOEXEC, 21}, {EXDEV, 22},  {EDOM, 33},
      {ERANGE, 34},  {EEXIST, 35},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrnoToCode(c.err), c.code) << "errno " << c.err;
}

// A condition without a text of its own must never print another one's:
// it reaches the last row with its errno negated.
TEST(ErrnoToCode, OtherConditionsReachTheLastRow) {
  // Negating keeps these clear of the texts, whose codes start at 0. On Linux EIO is 5, so it
  // becomes -5 and ends in "error -5", not "Permission denied".
  for (int err : {EIO, ENOSPC, EFBIG, ELOOP, ENAMETOOLONG, EBUSY, ETXTBSY, EDQUOT}) {
    EXPECT_EQ(ErrnoToCode(err), -err) << "errno " << err;
    EXPECT_EQ(Printed(ErrnoToCode(err)), Unknown() + "-" + std::to_string(err) + "\r\n") << "errno " << err;
  }
}

}  // namespace
