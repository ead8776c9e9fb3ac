// The compile-time conversion of the program's texts into code page 866.

#include <gtest/gtest.h>

#include <string>

#include "output/Encoding.h"
#include "output/Messages.h"

namespace {

// A template, so that it serves the results of both Cp866 and CrLf; all it asks is a member s that
// converts to a string.
template <typename T>
std::string Str(const T& text) {
  return text.s;
}

TEST(Cp866, EncodesEveryRussianLetter) {
  // Ё and ё come last in these strings because code page 866 keeps them apart from the alphabet,
  // at 0xF0 and 0xF1.
  constexpr auto upper = Cp866(u8"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ");
  constexpr auto lower = Cp866(u8"абвгдежзийклмнопрстуфхцчшщъыьэюяё");
  static_assert(upper.ok && lower.ok);
  std::string wantUpper, wantLower;
  // The capitals fill one run of 32 codes, but the small letters are split: а to п at 0xA0 to
  // 0xAF, р to я at 0xE0 to 0xEF. A single offset from Unicode would get the second half wrong.
  for (int b = 0x80; b <= 0x9F; ++b) wantUpper += static_cast<char>(b);
  for (int b = 0xA0; b <= 0xAF; ++b) wantLower += static_cast<char>(b);
  for (int b = 0xE0; b <= 0xEF; ++b) wantLower += static_cast<char>(b);
  EXPECT_EQ(Str(upper), wantUpper + "\xF0");
  EXPECT_EQ(Str(lower), wantLower + "\xF1");
}

TEST(Cp866, LineEndsBecomeCrLfAndAsciiStays) {
  EXPECT_EQ(Str(Cp866(u8"\nDeleting:\t%s\n")), "\r\nDeleting:\t%s\r\n");
  EXPECT_EQ(Str(Cp866(u8"О.К.\n")), "\x8E.\x8A.\r\n");
  EXPECT_EQ(Str(Cp866(u8"")), "");
}

TEST(Cp866, MarksCharactersItCannotEncode) {
  // The conversion still compiles as a constant; the failure shows only in ok, so a text is
  // checked by asserting ok, as the static_assert above does.
  constexpr auto accented = Cp866(u8"caf\u00e9");
  constexpr auto euro = Cp866(u8"\u20ac");
  EXPECT_FALSE(accented.ok);
  EXPECT_FALSE(euro.ok);
  EXPECT_TRUE(Cp866(u8"plain").ok);
}

TEST(CrLf, ChangesOnlyLineEnds) {
  // Bytes above 0x7F, UTF-8 or not, pass unchanged.
  EXPECT_EQ(Str(CrLf("F_1477:\n\xD0\x9F\x22\\")), "F_1477:\r\n\xD0\x9F\x22\\");
  // Each line end of a pair gets its own CR.
  EXPECT_EQ(Str(CrLf("a\n\nb")), "a\r\n\r\nb");
}

// Each console text in both encodings, the one in use chosen when the run starts.
TEST(Messages, ConsoleTextsInEitherEncoding) {
  // The choice of encoding is shared by the whole process, so it is put back at the end. The
  // checks in between are EXPECTs, which do not leave the test before that happens.
  const bool was = ConsoleIsUtf8();
  ConsoleUseUtf8(false);
  EXPECT_EQ(std::string(Err_OpenFile.s()),
            "\x8E\xE8\xA8\xA1\xAA\xA0 \xAE\xE2\xAA\xE0\xEB\xE2\xA8\xEF \xE4\xA0\xA9\xAB\xA0 %s\r\n");
  // "Ошибка записи файла %s"
  EXPECT_EQ(std::string(Err_WriteFile.s()),
            "\x8E\xE8\xA8\xA1\xAA\xA0 \xA7\xA0\xAF\xA8\xE1\xA8 \xE4\xA0\xA9\xAB\xA0 %s\r\n");
  EXPECT_EQ(std::string(Msg_Done.s()), "\x8E.\x8A.\r\n");
  ConsoleUseUtf8(true);
  // The same object gives other bytes after the switch, so s() has to look at the setting on each
  // call.
  EXPECT_EQ(std::string(Msg_Done.s()), "\xD0\x9E.\xD0\x9A.\r\n");
  EXPECT_EQ(std::string(Err_WriteFile.s()), "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0 "
            "\xD0\xB7\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB8 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 %s\r\n");
  ConsoleUseUtf8(was);
}

}  // namespace
