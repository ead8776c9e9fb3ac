/*
 * Writes a file under a provisional state and gives it its name last. The caller's write function
 * fills a TextSink, whose bytes Take hands to the new file; then the file is synced, the earlier
 * one deleted, the new one placed and the directory synced. Each failure before placing discards
 * the new file.
 */
#include "response/ResponseFile.h"

#include <cerrno>
#include <cstring>

#include "output/Causes.h"
#include "platform/Platform.h"

namespace {

struct Target {
  NewTable* file;
  int error;
};

bool Take(void* context, const char* bytes, std::size_t n) {
  Target& target = *static_cast<Target*>(context);
  // Kept in the target because the sink learns only true or false; WriteWholeFile reads the errno
  // from here.
  target.error = NewTableWrite(*target.file, bytes, n);
  return target.error == 0;
}

}  // namespace

int WriteWholeFile(const char* name, void (*write)(TextSink& sink, const void* what), const void* what,
                   FailedStep* step) {
  FailedStep ignored = FailedStep::Write;
  if (step == nullptr) step = &ignored;
  NewTable file;
  int error = NewTableOpen(file, name);
  *step = FailedStep::NewFile;
  if (error != 0) return error;
  Target target{&file, 0};
  // One sink for all calls, reset each time, so write must not itself call WriteWholeFile.
  static TextSink sink;
  sink = TextSink();
  sink.take = Take;
  sink.context = &target;
  write(sink, what);
  *step = FailedStep::Write;
  if (!SinkFlush(sink)) {
    NewTableDiscard(file);
    return target.error != 0 ? target.error : EIO;
  }
  // On stable storage before it gets its name, as the tables.
  int syncError = 0;
  *step = FailedStep::Stable;
  if (NewTablesSync(name, &file, 1, &syncError) != 1) {
    NewTableDiscard(file);
    return syncError != 0 ? syncError : EIO;
  }
  // Only now the earlier file goes, and the new one takes its place.
  bool readOnly = false;
  // Not returned at once: ENOENT only means there was no earlier file, and another error counts
  // only if placing fails too.
  error = DeleteTable(name, &readOnly);
  if (readOnly) {
    NewTableDiscard(file);
    *step = FailedStep::ReadOnly;
    return EACCES;
  }
  int placeError = 0;
  switch (NewTablePlace(file, name, true, &placeError)) {
    // The step is set before the sync, so it is already right if that fails; on success it has no
    // meaning.
    case Placed::Yes: *step = FailedStep::NameStable; return SyncDirectory(name);
    case Placed::NameTaken:
    case Placed::Refused:
      NewTableDiscard(file);
      if (error != 0 && error != ENOENT) {
        *step = FailedStep::NotDeleted;
        return error;
      }
      *step = FailedStep::Name;
      return placeError != 0 ? placeError : EEXIST;
    case Placed::WriteFailed: *step = FailedStep::Write; return placeError != 0 ? placeError : EIO;
  }
  return EIO;
}

bool WriteWholeFileOrSay(const char* name, void (*write)(TextSink& sink, const void* what), const void* what) {
  FailedStep step = FailedStep::Write;
  const int error = WriteWholeFile(name, write, what, &step);
  if (error == 0) return true;
  SayNotWritten(name, error, step);
  return false;
}
