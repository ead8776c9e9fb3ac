#include "output/CreateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "Settings.h"
#include "output/Encoding.h"
#include "output/Messages.h"
#include "output/OutFile.h"
#include "output/PeriodDigits.h"
#include "output/PrintErr.h"

namespace {

constexpr auto LabelText = CrLf(LabelString);
constexpr auto PeriodHead = Cp866(u8";период дискретизации ");
constexpr auto PeriodTail = Cp866(u8" мкс\n");
static_assert(PeriodHead.ok && PeriodTail.ok, "a table text has a character code page 866 lacks");

constexpr std::size_t Length(const char* s) { return *s ? 1 + Length(s + 1) : 0; }
constexpr std::size_t LabelLen = Length(LabelText.s);
constexpr std::size_t PeriodHeadLen = Length(PeriodHead.s);
constexpr std::size_t PeriodTailLen = Length(PeriodTail.s);

// Appends the n bytes of piece at *len in line (128 characters).
void Append(char* line, std::size_t& len, const char* piece, std::size_t n) {
  std::memcpy(line + len, piece, n);
  len += n;
}

// Deletes the earlier table fName. A read-only table (a regular file, not a
// link, with no write permission bit) is kept: that deletion fails with
// EACCES, as it would where the file system enforces the bit for everyone.
// Answers 0, or the errno of the failure; *readOnly tells the kept case.
int DeleteTable(const char* fName, bool* readOnly) {
  *readOnly = false;
  struct stat st;
  if (lstat(fName, &st) == 0 && S_ISREG(st.st_mode) &&
      (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    *readOnly = true;
    return EACCES;
  }
  return unlink(fName) == 0 ? 0 : errno;
}

}  // namespace

std::uint8_t CreateFile(const char* NameFile, const ToneMask mask) {
  std::uint8_t Result = 0;
  char fName[128];
  const std::size_t nameLen = std::strlen(NameFile);
  if (nameLen >= sizeof fName) {
    std::printf(Err_OpenFile.s, NameFile);
    return Result;
  }
  std::memcpy(fName, NameFile, nameLen + 1);

  bool readOnly = false;
  const int deleteError = DeleteTable(fName, &readOnly);
  if (deleteError != 0) {
    std::printf(Msg_Deleting.s, fName);
    PrintErr(ErrnoToCode(deleteError));
  }
  OutFile cfDST;
  if (readOnly || !OutOpen(cfDST, fName)) {
    std::printf(Err_OpenFile.s, fName);
    return Result;
  }

  OutPut(cfDST, LabelText.s, LabelLen);

  char tmpS[128];
  std::size_t len = 0;
  Append(tmpS, len, PeriodHead.s, PeriodHeadLen);
  len += PeriodDigits(Diskret, tmpS + len, sizeof tmpS - len - PeriodTailLen);
  Append(tmpS, len, PeriodTail.s, PeriodTailLen);
  OutPut(cfDST, tmpS, len);

  static const char Hex[] = "0123456789abcdef";
  const std::uint8_t* maskPnt = mask;
  for (int bytesReaden = 0; bytesReaden < ToneMaskSize; ++bytesReaden) {
    const std::uint8_t maskByt = *maskPnt++;
    len = 0;
    Append(tmpS, len, "\t\tdb\t0", 6);
    if (maskByt >= 0x10) tmpS[len++] = Hex[maskByt >> 4];
    tmpS[len++] = Hex[maskByt & 0x0F];
    Append(tmpS, len, "h\r\n", 3);
    OutPut(cfDST, tmpS, len);
  }

  if (!OutClose(cfDST)) {
    // A short table must not be left for an assembler to take.
    std::printf(Err_WriteFile.s, fName);
    unlink(fName);
    return Result;
  }
  Result = 1;
  return Result;
}
