// The platform services on MS-DOS, through int 21h (src/dos/Int21.h).
//
// DOS's semantics, and what is made of them:
//  - Names are 8.3 and DOS compares them without regard to case (the
//    settings are checked for this when configuring the DOS build).
//  - Errors are DOS's own error codes (see src/dos/include/cerrno): 2 file
//    not found, 5 access denied, ... with two exceptions, so that a
//    condition gets the text it gets on the other hosts: 3 (path not found)
//    is answered as 2, a missing file or directory; 32 and 33 (sharing and
//    lock violations) as 5, access denied.
//  - The read-only rule is the read-only attribute.
//  - There are no signals: a run stopped by Ctrl-Break can leave the
//    temporary NAME.$$$ of the table being written; the next run deletes it.
//  - One table file is open at a time (FilesAtOnce): each table is
//    committed to the disk (function 68h) before it gets its name, and a
//    rename is written by DOS at once, so there is no directory to sync.
//  - Standard error is the screen.
#include <cerrno>
#include <cstring>

#include "dos/Int21.h"
#include "platform/Platform.h"
#include "platform/SameBytes.h"

namespace {

// The temporary of the one table pending (NewTable::temp is 0 while it is
// in use).
char tempName[TempNameSize];

int Errno(int dosCode) {
  switch (dosCode) {
    case 3: return ENOENT;
    case 32:
    case 33: return EACCES;
    default: return dosCode;
  }
}

// The temporary of a table: its name with the extension ".$$$" for its own,
// "TABLES\1480.$$$" for "TABLES\1480.ASM", an 8.3 name of the same
// directory that is no table's.
void TempName(const char* name, char (&temp)[TempNameSize]) {
  const std::size_t base = DirectoryLength(name), len = std::strlen(name);
  std::size_t dot = 0;
  for (std::size_t i = base; i < len; ++i) {
    if (name[i] == '.') dot = i;
  }
  const std::size_t keep = dot > base ? dot : len;
  std::memcpy(temp, name, keep);
  std::memcpy(temp + keep, ".$$$", 5);
}
static_assert(TempNameSize >= NameMax + 5, "a temporary name is the name, \".$$$\" and the NUL");

}  // namespace

bool doswin::stdoutClosed = false;

// A write that DOS answers with fewer bytes (a full disk) fails, as ENOSPC.
int doswin::WriteAll(int handle, const char* p, std::size_t n) {
  while (n > 0) {
    const unsigned chunk = n > 0x8000 ? 0x8000u : static_cast<unsigned>(n);
    unsigned written = 0;
    const int err = dos::Write(static_cast<unsigned>(handle), p, chunk, &written);
    if (err != 0) return Errno(err);
    if (written != chunk) return ENOSPC;
    p += chunk;
    n -= chunk;
  }
  return 0;
}

// DOS's words for its codes, and for the two conditions it has no code of
// its own for that the platform answers; any other code by its number.
const char* ErrorText(int err) {
  switch (err) {
    case ENOENT: return "file or path not found";
    case EMFILE: return "too many open files";
    case EACCES: return "access denied";
    case EBADF: return "invalid handle";
    case ENOMEM: return "insufficient memory";
    case ENODEV: return "invalid drive";
    case EXDEV: return "not the same device";
    case EROFS: return "write-protected disk";
    case EEXIST: return "file exists";
    case ENOSPC: return "disk full";
    default: break;
  }
  static char text[] = "DOS error 00000";
  unsigned code = static_cast<unsigned>(err) & 0xFFFFu;
  for (int i = 14; i >= 10; --i, code /= 10) text[i] = static_cast<char>('0' + code % 10);
  return text;
}

// Standard output counts as closed when its handle is not open.
void PlatformStart(bool) { doswin::stdoutClosed = !dos::HandleIsOpen(1); }

void PlatformEnd() {}

// A read-only file (the attribute) is kept and answers EACCES; so is a
// directory (DOS would answer "file not found" for one). A missing name
// answers ENOENT without a second call.
int DeleteTable(const char* name, bool* readOnly) {
  *readOnly = false;
  unsigned attributes = 0;
  const int err = dos::GetAttributes(name, &attributes);
  if (err == 0) {
    if ((attributes & dos::AttrDirectory) != 0) return EACCES;
    if ((attributes & dos::AttrReadOnly) != 0) {
      *readOnly = true;
      return EACCES;
    }
  } else if (Errno(err) == ENOENT) {
    return ENOENT;
  }
  return Errno(dos::Delete(name));
}

// Compares the file's bytes; a directory or a device is never the same. A
// kept table is not held open: DOS has written it out long since.
bool TableIsSame(const char* name, const char* bytes, std::size_t n, NewTable* keep) {
  unsigned attributes = 0, handle = 0;
  if (dos::GetAttributes(name, &attributes) != 0 || (attributes & dos::AttrDirectory) != 0) return false;
  if (dos::OpenRead(name, &handle) != 0) return false;
  const auto read = [handle](char* buffer, std::size_t want) -> long {
    unsigned got = 0;
    return dos::Read(handle, buffer, static_cast<unsigned>(want), &got) == 0 ? static_cast<long>(got) : -1;
  };
  char buffer[512];
  // The bytes, then the end of the file.
  const bool same = ReadsAs(read, bytes, n, buffer) && read(buffer, sizeof buffer) == 0;
  dos::Close(handle);
  if (same && keep != nullptr) {
    keep->fd = -1;
    keep->temp = -1;
    keep->kept = true;
  }
  return same;
}

// The temporary NAME.$$$ (see TempName): one left over from a stopped run
// is deleted, then it is created new.
int NewTableOpen(NewTable& table, const char* name) {
  table.unnamed = false;
  table.kept = false;
  table.fd = -1;
  table.temp = -1;
  TempName(name, tempName);
  dos::Delete(tempName);
  unsigned handle = 0;
  const int err = dos::CreateNew(tempName, &handle);
  if (err != 0) return Errno(err);
  table.fd = static_cast<int>(handle);
  table.temp = 0;
  return 0;
}

int NewTableWrite(NewTable& table, const char* bytes, std::size_t n) {
  return doswin::WriteAll(table.fd, bytes, n);
}

// Commits the temporary to the disk (function 68h; DOS before 3.3 has none,
// and then only the close writes it), closes it and renames it (function
// 56h). A rename never replaces a file on DOS; but where a mounted host
// directory stands in for a disk, a name that differs only in case can be
// replaced, so the name is looked up first: anything there answers
// NameTaken.
Placed NewTablePlace(NewTable& table, const char* name, bool, int* error) {
  *error = 0;
  if (table.fd >= 0) {
    const int committed = dos::Commit(static_cast<unsigned>(table.fd));
    const int closed = dos::Close(static_cast<unsigned>(table.fd));
    table.fd = -1;
    if (closed != 0 || (committed != 0 && committed != 1)) {
      *error = Errno(closed != 0 ? closed : committed);
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
  }
  unsigned attributes = 0;
  if (dos::GetAttributes(name, &attributes) == 0) {
    *error = EEXIST;
    return Placed::NameTaken;
  }
  const int renamed = dos::Rename(tempName, name);
  if (renamed != 0) {
    *error = Errno(renamed);
    return Placed::NameTaken;
  }
  table.temp = -1;
  return Placed::Yes;
}

void NewTableDiscard(NewTable& table) {
  if (table.fd >= 0) dos::Close(static_cast<unsigned>(table.fd));
  table.fd = -1;
  if (table.temp == 0) dos::Delete(tempName);
  table.temp = -1;
}

// Commits each written table to the disk (function 68h; DOS before 3.3 has
// none, and then the close in NewTablePlace writes it).
std::size_t NewTablesSync(const char*, NewTable* tables, std::size_t n, int* error) {
  int ignored = 0;
  if (error == nullptr) error = &ignored;
  for (std::size_t i = 0; i < n; ++i) {
    if (tables[i].fd < 0) continue;
    const int committed = dos::Commit(static_cast<unsigned>(tables[i].fd));
    if (committed != 0 && committed != 1) {
      *error = Errno(committed);
      return i;
    }
  }
  return n;
}

int SyncDirectory(const char*) { return 0; }

// Tables go one by one on DOS, each committed and closed before the next.
bool NamesStableEachBatch(const char*) { return false; }

bool DurabilityCaveat(const char*) { return false; }

std::size_t FilesAtOnce() { return 1; }

bool ArgumentsInUtf8(int*, char***) { return true; }
