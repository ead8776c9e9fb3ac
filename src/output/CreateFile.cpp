#include "output/CreateFile.h"

#include <cerrno>
#include <cstring>

#include "output/Causes.h"
#include "output/Formats.h"
#include "output/Messages.h"
#include "output/PrintErr.h"
#include "platform/Console.h"
#include "platform/Platform.h"

namespace {

// What every db or raw table of one label and period starts with (the
// label, the period line): made again only when they change. (The other
// forms name the table's own files in their heads.)
char head[TableSize];
std::size_t headLen = 0;
bool headMade = false;
TableFormat headFormat = TableFormat::Db;
double headPeriod = 0;
char headLabel[LabelMax + 1];

bool HeadIsFor(const TableStyle& style) {
  return headMade && (style.format == TableFormat::Db || style.format == TableFormat::Bin) &&
         headFormat == style.format && headPeriod == style.period && std::strcmp(headLabel, style.label) == 0;
}

void RememberHead(const TableStyle& style) {
  const std::size_t n = std::strlen(style.label);
  headMade = n <= LabelMax;
  if (!headMade) return;
  std::memcpy(headLabel, style.label, n + 1);
  headFormat = style.format;
  headPeriod = style.period;
}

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
  int openError[TablesPerBatch] = {};   // 0, or why the new file could not be created
  int writeError[TablesPerBatch] = {};  // 0, or why it could not be written in full
  bool written[TablesPerBatch] = {};    // written in full (or kept)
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

// Whether a name found free goes unreported (quiet runs).
bool quietFree = false;

void ReportDeletion(const char* fName, int error) {
  if (error == ENOENT && quietFree) return;
  ConsolePrintText(Msg_Deleting.s(), fName);
  PrintErr(ErrnoToCode(error));
}

// "Ошибка открытия файла NAME", and on standard error why no table can be
// placed on this file system.
void ReportRefused(const char* fName) {
  ConsolePrintText(Err_OpenFile.s(), fName);
  const char* texts[] = {fName, Err_NoSafePlacement};
  SayLine(texts, 2);
}

// A fixed text of the console for the table fName, and on standard error its
// cause.
void ReportFailure(const char* text, const char* fName, int error, FailedStep step) {
  ConsolePrintText(text, fName);
  SayNotWritten(fName, error, step);
}

bool SameDirectory(const char* a, const char* b) {
  const std::size_t n = DirectoryLength(a);
  return n == DirectoryLength(b) && std::memcmp(a, b, n) == 0;
}

// Makes the names placed so far stable. On failure the last table placed
// goes again, and the reason is printed with its name.
bool SyncNames() {
  if (!namesUnsynced) return true;
  namesUnsynced = false;
  const int error = SyncDirectory(unsyncedName);
  if (error == 0) {
    // Once the first names are stable: whether a check at boot may lose
    // them all the same.
    static bool caveatAsked = false;
    if (!caveatAsked && DurabilityCaveat(unsyncedName)) {
      char dir[NameSize] = ".";
      const std::size_t dirLen = DirectoryLength(unsyncedName);
      if (dirLen > 0) {
        std::memcpy(dir, unsyncedName, dirLen);
        dir[dirLen] = 0;
      }
      const char* texts[] = {Msg_DurabilityCaveat, dir, Msg_DurabilityCaveatEnd};
      SayLine(texts, 3);
    }
    caveatAsked = true;
    return true;
  }
  bool readOnly = false;
  DeleteTable(unsyncedName, &readOnly);
  ReportFailure(Err_WriteFile.s(), unsyncedName, error, FailedStep::NameStable);
  return false;
}

// After a failure the run stops; the tables placed before it stay, their
// names made stable as well as they can be.
void StopHere() {
  if (namesUnsynced) SyncDirectory(unsyncedName);
  namesUnsynced = false;
}

// Why a pending table is not written: the errno and the step that failed.
struct NotWritten {
  int error;
  FailedStep step;
};

// Puts the pending table fName in place: the earlier file of the name is
// deleted first, then the table gets the name. Answers true, or false after
// printing why not (the table is then discarded): openError, why when it
// was not written, or what failed here.
bool PlaceTable(NewTable& cfDST, const char* fName, int openError, bool written, NotWritten why, bool durable) {
  if (cfDST.kept && written) {
    NewTableDiscard(cfDST);
    return true;
  }
  if (written && lastNameWasFree && !cfDST.kept) {
    int placeError = 0;
    const Placed placed = NewTablePlace(cfDST, fName, durable, &placeError);
    if (placed == Placed::Yes) {
      ReportDeletion(fName, ENOENT);
      return true;
    }
    if (placed == Placed::WriteFailed) {
      written = false;
      why = {placeError, FailedStep::Write};
    }
  }

  // The earlier table goes first; a failed deletion is reported, and only a
  // read-only table stops the run.
  bool readOnly = false;
  const int deleteError = DeleteTable(fName, &readOnly);
  lastNameWasFree = deleteError == ENOENT;
  if (deleteError != 0) ReportDeletion(fName, deleteError);
  if (readOnly || openError != 0) {
    NewTableDiscard(cfDST);
    if (readOnly)
      ReportFailure(Err_OpenFile.s(), fName, deleteError, FailedStep::ReadOnly);
    else
      ReportFailure(Err_OpenFile.s(), fName, openError, FailedStep::NewFile);
    return false;
  }
  if (!written) {
    NewTableDiscard(cfDST);
    ReportFailure(Err_WriteFile.s(), fName, why.error, why.step);
    return false;
  }
  // Whatever still stands at the name could not be deleted: it is never
  // replaced.
  int placeError = 0;
  const Placed placed = NewTablePlace(cfDST, fName, durable, &placeError);
  if (placed != Placed::Yes) {
    NewTableDiscard(cfDST);
    if (placed == Placed::Refused)
      ReportRefused(fName);
    else if (placed == Placed::WriteFailed)
      ReportFailure(Err_WriteFile.s(), fName, placeError, FailedStep::Write);
    else if (deleteError != 0 && deleteError != ENOENT)
      ReportFailure(Err_OpenFile.s(), fName, deleteError, FailedStep::NotDeleted);
    else
      ReportFailure(Err_OpenFile.s(), fName, placeError, FailedStep::Name);
    return false;
  }
  return true;
}

// Makes the pending tables stable (with durability), then places them in
// order, up to the first that fails; the ones after it are dropped.
bool PlaceBatch() {
  const std::size_t n = batch.count;
  batch.count = 0;
  if (n == 0) return true;
  const bool lastFailed = batch.openError[n - 1] != 0 || !batch.written[n - 1];
  const std::size_t good = lastFailed ? n - 1 : n;
  std::size_t stable = good;
  int syncError = 0;
  if (batch.durable && good > 0) {
    // Names placed in another directory are made stable first.
    if (namesUnsynced && !SameDirectory(unsyncedName, batch.names[0]) && !SyncNames()) {
      for (std::size_t i = 0; i < n; ++i) NewTableDiscard(batch.files[i]);
      return false;
    }
    stable = NewTablesSync(batch.names[0], batch.files, good, &syncError);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const bool written = batch.written[i] && i < stable;
    const NotWritten why = batch.written[i] ? NotWritten{syncError, FailedStep::Stable}
                                            : NotWritten{batch.writeError[i], FailedStep::Write};
    if (!PlaceTable(batch.files[i], batch.names[i], batch.openError[i], written, why, batch.durable)) {
      for (std::size_t j = i + 1; j < n; ++j) NewTableDiscard(batch.files[j]);
      StopHere();
      return false;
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
  return true;
}

// Adds the table fName (its file already in batch.files[batch.count]) to
// the batch; a failed one (openError or writeError not 0), or one that fills
// the batch, puts it in place.
bool Pend(const char* fName, int openError, int writeError) {
  const std::size_t i = batch.count++;
  std::memcpy(batch.names[i], fName, NameSize);
  batch.openError[i] = openError;
  batch.writeError[i] = writeError;
  batch.written[i] = openError == 0 && writeError == 0;
  if (!batch.written[i] || batch.count == batch.capacity) return PlaceBatch();
  return true;
}

// Writes the len bytes at bytes (borrowed) as the file fName, as the style says.
std::uint8_t WriteBytes(const char* fName, const char* bytes, std::size_t len, const TableStyle& style) {
  std::uint8_t Result = 0;
  if (style.keepUnchanged) {
    // A kept table is made stable with the batch, unless nothing is.
    NewTable* keep = style.durable ? &batch.files[batch.count] : nullptr;
    if (TableIsSame(fName, bytes, len, keep)) {
      Result = style.durable ? Pend(fName, 0, 0) : 1;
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
  const int writeError = openError == 0 ? NewTableWrite(*cfDST, bytes, len) : 0;
  Result = Pend(fName, openError, writeError);
  return Result;
}

// Starts a file of the style: the batch it joins, the name checked and
// copied into fName. Answers false (after saying why) when the file is not
// to be written.
bool StartFile(const char* NameFile, const TableStyle& style, char (&fName)[NameSize]) {
  quietFree = style.quiet;
  // A batch holds tables of one durability and one directory.
  if (batch.count > 0 && (batch.durable != style.durable || !SameDirectory(batch.names[0], NameFile)) &&
      !PlaceBatch())
    return false;
  static const std::size_t filesAtOnce = FilesAtOnce();
  batch.durable = style.durable;
  batch.capacity = style.durable ? filesAtOnce : 1;
  const std::size_t nameLen = std::strlen(NameFile);
  if (nameLen > NameMax) {
    if (!PlaceBatch()) return false;
    StopHere();
    ReportFailure(Err_OpenFile.s(), NameFile, 0, FailedStep::NameTooLong);
    return false;
  }
  std::memcpy(fName, NameFile, nameLen + 1);
  if (style.durable && batch.count == 0 && !(batchDirKnown && SameDirectory(batchDirName, fName))) {
    std::memcpy(batchDirName, fName, sizeof batchDirName);
    batchDirKnown = true;
    // A disk that fails here fails the batch's own flush as well.
    if (NamesStableEachBatch(fName)) SyncDirectory(fName);
  }
  return true;
}

}  // namespace

std::uint8_t CreateFile(const char* NameFile, const ToneMask mask, const TableStyle& style) {
  char fName[NameSize];
  if (!StartFile(NameFile, style, fName)) return 0;
  if (!HeadIsFor(style)) {
    headMade = false;
    headLen = FormatHead(style, head);
    // The settings are checked before any table is written; should a head
    // not fit after all, the table is refused rather than written without it.
    if (headLen == TableHeadFailed) {
      headLen = 0;
      if (!PlaceBatch()) return 0;
      StopHere();
      ReportFailure(Err_WriteFile.s(), fName, 0, FailedStep::TooLarge);
      return 0;
    }
    RememberHead(style);
  }
  char table[TableSize];
  const std::size_t tableLen = FormatTable(style, head, headLen, mask, table);
  return WriteBytes(fName, table, tableLen, style);
}

std::uint8_t CreateTextFile(const char* NameFile, const char* bytes, std::size_t len, const TableStyle& style) {
  char fName[NameSize];
  if (!StartFile(NameFile, style, fName)) return 0;
  return WriteBytes(fName, bytes, len, style);
}

bool FinishTables() { return PlaceBatch() && SyncNames(); }
