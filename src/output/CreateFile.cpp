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
TableStyle style = {TableFormat::Db, LabelString, Diskret, false, Durable};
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

// The pending tables, in the sweep's order, all in one directory: written
// (or kept) and waiting to be made stable and named. Only the last one can
// have failed already (a failure puts the batch in place at once).
struct Batch {
  NewTable files[TablesPerBatch];
  char names[TablesPerBatch][NameSize] = {};
  int openError[TablesPerBatch] = {};  // 0, or why the new file could not be created
  bool written[TablesPerBatch] = {};   // written in full (or kept)
  std::size_t count = 0;
  std::size_t capacity = 1;  // 1 without durability
  bool durable = false;
};
Batch batch;

// The directory of the last durable batch begun (its first table's name):
// where a durable batch begins in another one, the names deleted and
// placed there before (by an earlier run, without durability perhaps) are
// made stable first, for the same reason as after each batch.
char batchDirName[NameSize];
bool batchDirKnown = false;

// The last table placed whose directory has not been synced since.
char unsyncedName[NameSize];
bool namesUnsynced = false;

void ReportDeletion(const char* fName, int error) {
  ConsolePrintText(Msg_Deleting.s(), fName);
  PrintErr(ErrnoToCode(error));
}

// "Ошибка открытия файла NAME", and on standard error why no table can be
// placed on this file system.
void ReportRefused(const char* fName) {
  ConsolePrintText(Err_OpenFile.s(), fName);
  char line[NameSize + sizeof Err_NoSafePlacement.s];
  const std::size_t nameLen = std::strlen(fName), textLen = std::strlen(Err_NoSafePlacement.s);
  std::memcpy(line, fName, nameLen);
  std::memcpy(line + nameLen, Err_NoSafePlacement.s, textLen);
  StderrWrite("tonetab: ", 9);
  StderrWrite(line, nameLen + textLen);
}

bool SameDirectory(const char* a, const char* b) {
  const std::size_t n = DirectoryLength(a);
  return n == DirectoryLength(b) && std::memcmp(a, b, n) == 0;
}

// Makes the names placed so far stable. On failure the last table placed
// goes again, and the reason is printed with its name.
std::uint8_t SyncNames() {
  if (!namesUnsynced) return 1;
  namesUnsynced = false;
  if (SyncDirectory(unsyncedName) == 0) return 1;
  bool readOnly = false;
  DeleteTable(unsyncedName, &readOnly);
  ConsolePrintText(Err_WriteFile.s(), unsyncedName);
  return 0;
}

// After a failure the run stops; the tables placed before it stay, their
// names made stable as well as they can be.
void StopHere() {
  if (namesUnsynced) SyncDirectory(unsyncedName);
  namesUnsynced = false;
}

// Puts the pending table fName in place: the earlier file of the name is
// deleted first, then the table gets the name. Answers 1, or 0 after
// printing why not (the table is then discarded).
std::uint8_t PlaceTable(NewTable& cfDST, const char* fName, int openError, bool written, bool durable) {
  if (cfDST.kept && written) {
    NewTableDiscard(cfDST);
    return 1;
  }
  if (written && lastNameWasFree && !cfDST.kept) {
    const Placed placed = NewTablePlace(cfDST, fName, durable);
    if (placed == Placed::Yes) {
      ReportDeletion(fName, ENOENT);
      return 1;
    }
    written = placed != Placed::WriteFailed;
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
    return 0;
  }
  if (!written) {
    NewTableDiscard(cfDST);
    ConsolePrintText(Err_WriteFile.s(), fName);
    return 0;
  }
  // Whatever still stands at the name could not be deleted: it is never
  // replaced.
  const Placed placed = NewTablePlace(cfDST, fName, durable);
  if (placed != Placed::Yes) {
    NewTableDiscard(cfDST);
    if (placed == Placed::Refused)
      ReportRefused(fName);
    else
      ConsolePrintText(placed == Placed::NameTaken ? Err_OpenFile.s() : Err_WriteFile.s(), fName);
    return 0;
  }
  return 1;
}

// Makes the pending tables stable (with durability), then places them in
// order, up to the first that fails; the ones after it are dropped.
std::uint8_t PlaceBatch() {
  const std::size_t n = batch.count;
  batch.count = 0;
  if (n == 0) return 1;
  const bool lastFailed = batch.openError[n - 1] != 0 || !batch.written[n - 1];
  const std::size_t good = lastFailed ? n - 1 : n;
  std::size_t stable = good;
  if (batch.durable && good > 0) {
    // Names placed in another directory are made stable first.
    if (namesUnsynced && !SameDirectory(unsyncedName, batch.names[0]) && !SyncNames()) {
      for (std::size_t i = 0; i < n; ++i) NewTableDiscard(batch.files[i]);
      return 0;
    }
    stable = NewTablesSync(batch.names[0], batch.files, good, nullptr);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const bool written = batch.written[i] && i < stable;
    if (!PlaceTable(batch.files[i], batch.names[i], batch.openError[i], written, batch.durable)) {
      for (std::size_t j = i + 1; j < n; ++j) NewTableDiscard(batch.files[j]);
      StopHere();
      return 0;
    }
    if (batch.durable) {
      std::memcpy(unsyncedName, batch.names[i], sizeof unsyncedName);
      namesUnsynced = true;
    }
  }
  // Where the file system keeps no order among its writes, the next batch
  // could take the inodes and blocks of the tables just deleted: their old
  // names leave the disk first. (On ext4 with a journal the names would
  // otherwise be committed with the next batch's tables, and a disk that
  // fails at those would take them along.)
  if (batch.durable && namesUnsynced && NamesStableEachBatch(unsyncedName)) return SyncNames();
  return 1;
}

// Adds the table fName (its file already in batch.files[batch.count]) to
// the batch; a failed one, or one that fills the batch, puts it in place.
std::uint8_t Pend(const char* fName, int openError, bool written) {
  const std::size_t i = batch.count++;
  std::memcpy(batch.names[i], fName, NameSize);
  batch.openError[i] = openError;
  batch.written[i] = written;
  if (openError != 0 || !written || batch.count == batch.capacity) return PlaceBatch();
  return 1;
}

}  // namespace

void UseTableStyle(const TableStyle& tables) {
  style = tables;
  headMade = false;
}

std::uint8_t CreateFile(const char* NameFile, const ToneMask mask) {
  std::uint8_t Result = 0;
  // A batch holds tables of one durability and one directory.
  if (batch.count > 0 && (batch.durable != style.durable || !SameDirectory(batch.names[0], NameFile)) &&
      !PlaceBatch())
    return Result;
  static const std::size_t filesAtOnce = FilesAtOnce();
  batch.durable = style.durable;
  batch.capacity = style.durable ? filesAtOnce : 1;

  char fName[NameSize];
  const std::size_t nameLen = std::strlen(NameFile);
  if (nameLen > NameMax) {
    if (!PlaceBatch()) return Result;
    StopHere();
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
      if (!PlaceBatch()) return Result;
      StopHere();
      ConsolePrintText(Err_WriteFile.s(), fName);
      return Result;
    }
    headMade = true;
  }
  if (style.durable && batch.count == 0 && !(batchDirKnown && SameDirectory(batchDirName, fName))) {
    std::memcpy(batchDirName, fName, sizeof batchDirName);
    batchDirKnown = true;
    // A disk that fails here fails the batch's own flush as well.
    if (NamesStableEachBatch(fName)) SyncDirectory(fName);
  }

  char table[TableSize];
  const std::size_t tableLen = FormatTable(style.format, head, headLen, mask, table);
  if (style.keepUnchanged) {
    // A kept table is made stable with the batch, unless nothing is.
    NewTable* keep = style.durable ? &batch.files[batch.count] : nullptr;
    if (TableIsSame(fName, table, tableLen, keep)) {
      Result = style.durable ? Pend(fName, 0, true) : 1;
      return Result;
    }
  }

  // The table is written whole before it gets its name.
  NewTable* cfDST = &batch.files[batch.count];
  int openError = NewTableOpen(*cfDST, fName);
  if ((openError == EMFILE || openError == ENFILE) && batch.count > 0) {
    // Too many files open at once: the tables so far go first.
    if (!PlaceBatch()) return Result;
    cfDST = &batch.files[0];
    openError = NewTableOpen(*cfDST, fName);
  }
  const bool written = openError == 0 && NewTableWrite(*cfDST, table, tableLen) == 0;
  Result = Pend(fName, openError, written);
  return Result;
}

std::uint8_t FinishTables() {
  if (!PlaceBatch()) return 0;
  return SyncNames();
}
