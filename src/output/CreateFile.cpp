#include "output/CreateFile.h"

#include <cerrno>
#include <cstring>

#include "Settings.h"
#include "output/Console.h"
#include "output/Formats.h"
#include "output/Messages.h"
#include "output/Platform.h"
#include "output/PrintErr.h"

namespace {

// The tables' form; by default the program's built-in one.
TableStyle style = {TableFormat::Db, LabelString, Diskret, false};
// What every table of the style starts with (the label, the period line):
// made once per style.
char head[TableSize];
std::size_t headLen = 0;
bool headMade = false;

// Whether the previous table's name was free. Then this one most likely is
// too, and the new table is first given its name outright: when that works,
// the name was free, and deleting it would have failed with "not found",
// which is reported as such. Anything else takes the whole way.
bool lastNameWasFree = true;

void ReportDeletion(const char* fName, int error) {
  ConsolePrintText(Msg_Deleting.s(), fName);
  PrintErr(ErrnoToCode(error));
}

}  // namespace

void UseTableStyle(const TableStyle& tables) {
  style = tables;
  headMade = false;
}

std::uint8_t CreateFile(const char* NameFile, const ToneMask mask) {
  std::uint8_t Result = 0;
  char fName[NameSize];
  const std::size_t nameLen = std::strlen(NameFile);
  if (nameLen > NameMax) {
    ConsolePrintText(Err_OpenFile.s(), NameFile);
    return Result;
  }
  std::memcpy(fName, NameFile, nameLen + 1);

  if (!headMade) {
    headLen = FormatHead(style, head);
    // The settings are checked before any table is written; should a head
    // not fit after all, the table is refused rather than written without it.
    if (headLen == TableHeadFailed) {
      headLen = 0;
      ConsolePrintText(Err_WriteFile.s(), fName);
      return Result;
    }
    headMade = true;
  }
  char table[TableSize];
  const std::size_t tableLen = FormatTable(style.format, head, headLen, mask, table);
  if (style.keepUnchanged && TableIsSame(fName, table, tableLen)) {
    Result = 1;
    return Result;
  }

  // The table is written whole before it gets its name.
  NewTable cfDST;
  const int openError = NewTableOpen(cfDST, fName);
  bool written = openError == 0 && NewTableWrite(cfDST, table, tableLen) == 0;
  if (written && lastNameWasFree) {
    const Placed placed = NewTablePlace(cfDST, fName);
    if (placed == Placed::Yes) {
      ReportDeletion(fName, ENOENT);
      Result = 1;
      return Result;
    }
    written = placed == Placed::NameTaken;
  }

  // The earlier table goes first; a failed deletion is reported, and only a
  // read-only table stops the run.
  bool readOnly = false;
  const int deleteError = DeleteTable(fName, &readOnly);
  lastNameWasFree = deleteError == ENOENT;
  if (deleteError != 0) ReportDeletion(fName, deleteError);
  if (readOnly || openError != 0) {
    NewTableDiscard(cfDST);
    ConsolePrintText(Err_OpenFile.s(), fName);
    return Result;
  }
  if (!written) {
    NewTableDiscard(cfDST);
    ConsolePrintText(Err_WriteFile.s(), fName);
    return Result;
  }
  // Whatever still stands at the name could not be deleted: it is never
  // replaced.
  const Placed placed = NewTablePlace(cfDST, fName);
  if (placed != Placed::Yes) {
    NewTableDiscard(cfDST);
    ConsolePrintText(placed == Placed::NameTaken ? Err_OpenFile.s() : Err_WriteFile.s(), fName);
    return Result;
  }
  Result = 1;
  return Result;
}
