// The platform services on Windows, through the C runtime and Win32.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// (after windows.h, which it needs)
#include <shellapi.h>

#include "platform/Platform.h"
#include "platform/SameBytes.h"
#include "platform/TempName.h"

namespace {
UINT savedOutputCp = 0;

// The signals the C runtime raises that end the process unless caught.
const int endingSignals[] = {SIGINT, SIGTERM, SIGBREAK, SIGABRT};

// The descriptor each pending temporary is open under, or -1: Windows
// deletes no file that is open.
volatile int tempFd[TablesPerBatch];

extern "C" void OnEndingSignal(int sig) {
  RemovePendingTemps([](int slot, const char* temp) {
    if (tempFd[slot] >= 0) _close(tempFd[slot]);
    DeleteFileA(temp);
  });
  if (savedOutputCp != 0) SetConsoleOutputCP(savedOutputCp);
  signal(sig, SIG_DFL);
  raise(sig);
}

// For the temporaries' random part.
std::uint64_t randomState = 0;

std::uint32_t NextRandom() {
  if (randomState == 0) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    randomState = static_cast<std::uint64_t>(now.QuadPart) ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                  GetTickCount64();
  }
  return NextTempRandom(randomState);
}

// Removes the table's hidden temporary (remove false: it was renamed into
// place) and gives its slot back.
void DropTemp(NewTable& table, bool remove) {
  if (table.temp < 0) return;
  if (remove) DeleteFileA(TempSlotName(table.temp));
  ReleaseTempSlot(table.temp);
  table.temp = -1;
}

}  // namespace

bool doswin::stdoutClosed = false;

int doswin::WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const unsigned chunk = n > 0x10000 ? 0x10000u : static_cast<unsigned>(n);
    const int w = _write(fd, p, chunk);
    if (w < 0) return errno;
    if (w == 0) return EIO;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

void PlatformStart(bool consoleUtf8) {
  for (int sig : endingSignals) {
    // A signal the caller ignores stays ignored.
    if (signal(sig, OnEndingSignal) == SIG_IGN) signal(sig, SIG_IGN);
  }
  doswin::stdoutClosed = _get_osfhandle(1) == -1 || _get_osfhandle(1) == -2;
  // Keep the standard descriptors taken, so that no table is opened as one.
  int fd;
  while ((fd = _open("NUL", _O_RDWR | _O_BINARY | _O_NOINHERIT)) >= 0 && fd <= 2) {
  }
  if (fd > 2) _close(fd);
  // The bytes go out as they are: no CR before every LF.
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  DWORD mode;
  if (!doswin::stdoutClosed && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(1)), &mode)) {
    savedOutputCp = GetConsoleOutputCP();
    SetConsoleOutputCP(consoleUtf8 ? 65001 : 866);
  }
}

const char* ErrorText(int err) { return std::strerror(err); }

void PlatformEnd() {
  if (savedOutputCp != 0) SetConsoleOutputCP(savedOutputCp);
  savedOutputCp = 0;
}

int DeleteTable(const char* name, bool* readOnly) {
  const DWORD attributes = GetFileAttributesA(name);
  *readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
              (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (*readOnly) return EACCES;
  return _unlink(name) == 0 ? 0 : errno;
}

bool TableIsSame(const char* name, const char* bytes, std::size_t n, NewTable* keep) {
  const DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  const int fd = _open(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  char buffer[4096];
  const auto read = [fd](char* into, std::size_t want) -> long { return _read(fd, into, static_cast<unsigned>(want)); };
  const bool same = _filelengthi64(fd) == static_cast<__int64>(n) && ReadsAs(read, bytes, n, buffer);
  return KeepIfSame(same, fd, keep, _close);
}

int NewTableOpen(NewTable& table, const char* name) {
  table = NewTable{};
  const int slot = TakeTempSlot();
  if (slot < 0) return EMFILE;
  for (int attempt = 0; attempt < 100; ++attempt) {
    HiddenTempName(name, DirectoryLength(name), static_cast<std::uint32_t>(GetCurrentProcessId()), NextRandom(),
                   TempSlotName(slot));
    const int fd = _open(TempSlotName(slot), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      tempFd[slot] = fd;
      FlagTempSlot(slot, true);
      table.fd = fd;
      table.temp = slot;
      return 0;
    }
    // Another run's temporary of the same name: another name.
    if (errno != EEXIST) break;
  }
  const int err = errno;
  ReleaseTempSlot(slot);
  return err;
}

int NewTableWrite(NewTable& table, const char* bytes, std::size_t n) {
  return doswin::WriteAll(table.fd, bytes, n);
}

std::size_t NewTablesSync(const char*, NewTable* tables, std::size_t n, int* error) {
  // Windows flushes one file at a time; a table kept as it is was opened
  // for reading only, which it cannot flush.
  int ignored = 0;
  if (error == nullptr) error = &ignored;
  *error = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!tables[i].kept && _commit(tables[i].fd) != 0) {
      *error = errno;
      return i;
    }
  }
  return n;
}

Placed NewTablePlace(NewTable& table, const char* name, bool durable, int* error) {
  *error = 0;
  if (table.fd >= 0) {
    if (table.temp >= 0) tempFd[table.temp] = -1;
    const bool closed = _close(table.fd) == 0;
    table.fd = -1;
    if (!closed) {
      *error = errno;
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
  }
  // MoveFileEx without MOVEFILE_REPLACE_EXISTING never replaces a file.
  if (!MoveFileExA(TempSlotName(table.temp), name, durable ? MOVEFILE_WRITE_THROUGH : 0)) {
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) {
      // The temporary is gone: its bytes with it.
      *error = ENOENT;
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
    *error = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS ? EEXIST
             : err == ERROR_ACCESS_DENIED                             ? EACCES
                                                                      : EIO;
    return Placed::NameTaken;
  }
  DropTemp(table, false);
  return Placed::Yes;
}

void NewTableDiscard(NewTable& table) {
  if (table.temp >= 0) tempFd[table.temp] = -1;
  if (table.fd >= 0) _close(table.fd);
  table.fd = -1;
  DropTemp(table, true);
  table = NewTable{};
}

// The renames are written through (MOVEFILE_WRITE_THROUGH); Windows has no
// flush of a directory for programs.
int SyncDirectory(const char*) { return 0; }

// Windows flushes one file at a time anyway: a table is placed as soon as
// it is flushed, and at most one temporary is pending.
// Windows offers programs no flush of a directory: nothing to do per batch.
bool NamesStableEachBatch(const char*) { return false; }

bool DurabilityCaveat(const char*) { return false; }

std::size_t FilesAtOnce() { return 1; }

bool ArgumentsInUtf8(int* argc, char*** argv) {
  static char text[32768 * 3];
  static char* pointers[1024];
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return false;
  bool fits = n < static_cast<int>(sizeof pointers / sizeof pointers[0]);
  std::size_t used = 0;
  for (int i = 0; fits && i < n; ++i) {
    const int room = static_cast<int>(sizeof text - used);
    const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text + used, room, nullptr, nullptr);
    if (len <= 0) {
      fits = false;
      break;
    }
    pointers[i] = text + used;
    used += static_cast<std::size_t>(len);
  }
  LocalFree(wide);
  if (!fits) return false;
  pointers[n] = nullptr;
  *argc = n;
  *argv = pointers;
  return true;
}
