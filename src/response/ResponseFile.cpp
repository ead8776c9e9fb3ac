#include "response/ResponseFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"

namespace {

struct Target {
  NewTable* file;
  int error;
};

bool Take(void* context, const char* bytes, std::size_t n) {
  Target& target = *static_cast<Target*>(context);
  target.error = NewTableWrite(*target.file, bytes, n);
  return target.error == 0;
}

}  // namespace

int WriteWholeFile(const char* name, void (*write)(TextSink& sink, const void* what), const void* what) {
  NewTable file;
  int error = NewTableOpen(file, name);
  if (error != 0) return error;
  Target target{&file, 0};
  static TextSink sink;
  sink = TextSink();
  sink.take = Take;
  sink.context = &target;
  write(sink, what);
  if (!SinkFlush(sink)) {
    NewTableDiscard(file);
    return target.error != 0 ? target.error : EIO;
  }
  // On stable storage before it gets its name, as the tables.
  int syncError = 0;
  if (NewTablesSync(name, &file, 1, &syncError) != 1) {
    NewTableDiscard(file);
    return syncError != 0 ? syncError : EIO;
  }
  // Only now the earlier file goes, and the new one takes its place.
  bool readOnly = false;
  error = DeleteTable(name, &readOnly);
  if (readOnly) {
    NewTableDiscard(file);
    return EACCES;
  }
  switch (NewTablePlace(file, name, true)) {
    case Placed::Yes: return SyncDirectory(name);
    case Placed::NameTaken:
    case Placed::Refused:
      NewTableDiscard(file);
      return error != 0 && error != ENOENT ? error : EEXIST;
    case Placed::WriteFailed: return EIO;
  }
  return EIO;
}

bool WriteWholeFileOrSay(const char* name, void (*write)(TextSink& sink, const void* what), const void* what) {
  const int error = WriteWholeFile(name, write, what);
  if (error == 0) return true;
  std::fprintf(stderr, "tonetab-response: %s could not be written: %s%s\n", name, std::strerror(error),
               error == EACCES ? " (a read-only file is never replaced)" : "");
  return false;
}
