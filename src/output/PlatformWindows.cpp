// The platform services on Windows, through the C runtime and Win32.
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// (after windows.h, which it needs)
#include <shellapi.h>

#include "output/Platform.h"
#include "output/TempName.h"

namespace {

// Set before PlatformStart fills free descriptors with NUL; after that, descriptor 1 looks open,
// and only this flag still makes StdoutWrite fail.
bool stdoutClosed = false;
// Zero means there is no code page to put back: standard output is no console, or PlatformEnd has
// already run.
UINT savedOutputCp = 0;

// The temporary name being written, for the signal handler; pendingTemp is
// set only while tempName holds a whole name.
char tempName[TempNameSize];
volatile sig_atomic_t pendingTemp = 0;

extern "C" void OnEndingSignal(int sig) {
  if (pendingTemp) DeleteFileA(tempName);
  // The console outlives the process and PlatformEnd is not reached from here.
  if (savedOutputCp != 0) SetConsoleOutputCP(savedOutputCp);
  // The default action goes back first, so that the raise ends the process instead of entering
  // this handler again.
  signal(sig, SIG_DFL);
  raise(sig);
}

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    // Keeps the count well inside _write's int result: 150000 bytes go out as 65536, 65536 and
    // 18928 when no write falls short.
    const unsigned chunk = n > 0x10000 ? 0x10000u : static_cast<unsigned>(n);
    const int w = _write(fd, p, chunk);
    if (w <= 0) {
      // A write of nothing sets no errno, and NewTableWrite would hand on a stale one, perhaps 0,
      // which means success.
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// The length of the directory part of name: up to its last '\', '/' or the
// ':' of a drive.
std::size_t DirectoryLength(const char* name) {
  // Counts the separator itself: "out\a.asm" gives 4, "C:a.asm" gives 2, a bare name 0.
  std::size_t n = 0;
  for (std::size_t i = 0; name[i] != 0; ++i) {
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') n = i + 1;
  }
  return n;
}

}  // namespace

void PlatformStart(bool consoleUtf8) {
  signal(SIGINT, OnEndingSignal);
  signal(SIGTERM, OnEndingSignal);
  stdoutClosed = _get_osfhandle(1) == -1 || _get_osfhandle(1) == -2;
  // Keep the standard descriptors taken, so that no table is opened as one.
  int fd;
  // _open takes the lowest free descriptor, so the loop fills the gaps in 0..2 and stops at the
  // first one above, which is closed again.
  while ((fd = _open("NUL", _O_RDWR | _O_BINARY | _O_NOINHERIT)) >= 0 && fd <= 2) {
  }
  if (fd > 2) _close(fd);
  // The bytes go out as they are: no CR before every LF.
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  DWORD mode;
  // GetConsoleMode fails for a file or a pipe, so redirected output leaves the code page alone.
  if (!stdoutClosed && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(1)), &mode)) {
    savedOutputCp = GetConsoleOutputCP();
    SetConsoleOutputCP(consoleUtf8 ? 65001 : 866);
  }
}

void PlatformEnd() {
  if (savedOutputCp != 0) SetConsoleOutputCP(savedOutputCp);
  savedOutputCp = 0;
}

bool StdoutWrite(const char* bytes, std::size_t n) { return !stdoutClosed && WriteAll(1, bytes, n); }

void StderrWrite(const char* bytes, std::size_t n) { WriteAll(2, bytes, n); }

int DeleteTable(const char* name, bool* readOnly) {
  const DWORD attributes = GetFileAttributesA(name);
  *readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
              (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  // A missing name does not count as read-only; it goes on to _unlink, which reports ENOENT.
  if (*readOnly) return EACCES;
  return _unlink(name) == 0 ? 0 : errno;
}

bool TableIsSame(const char* name, const char* bytes, std::size_t n) {
  const DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  const int fd = _open(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  // With the lengths equal, comparing n bytes is enough; an empty file matches n == 0 without a
  // read.
  bool same = _filelengthi64(fd) == static_cast<__int64>(n);
  char buffer[4096];
  for (std::size_t at = 0; same && at < n;) {
    const unsigned want = n - at < sizeof buffer ? static_cast<unsigned>(n - at) : sizeof buffer;
    const int got = _read(fd, buffer, want);
    // An error or an early end of file counts as different; a short read only moves at forward by
    // what came.
    same = got > 0 && std::memcmp(buffer, bytes + at, static_cast<std::size_t>(got)) == 0;
    if (same) at += static_cast<std::size_t>(got);
  }
  _close(fd);
  return same;
}

int NewTableOpen(NewTable& table, const char* name) {
  const std::size_t dirLen = DirectoryLength(name);
  table.unnamed = false;
  // Lowered before the name is rewritten, so that the handler cannot act on a half-written one. It
  // knows one temporary at a time.
  pendingTemp = 0;
  HiddenTempName(name, dirLen, tempName);
  // A temporary of this name can only be left over from a killed run.
  _unlink(tempName);
  // Raised before the file exists, so that it is never there unflagged; on a signal in between,
  // the handler finds nothing to delete.
  pendingTemp = 1;
  table.fd = _open(tempName, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (table.fd < 0) {
    const int err = errno;
    pendingTemp = 0;
    return err;
  }
  std::memcpy(table.temp, tempName, sizeof tempName);
  return 0;
}

int NewTableWrite(NewTable& table, const char* bytes, std::size_t n) {
  return WriteAll(table.fd, bytes, n) ? 0 : errno;
}

Placed NewTablePlace(NewTable& table, const char* name) {
  if (table.fd >= 0) {
    const bool closed = _close(table.fd) == 0;
    table.fd = -1;
    if (!closed) {
      NewTableDiscard(table);
      return Placed::WriteFailed;
    }
  }
  // MoveFileEx without MOVEFILE_REPLACE_EXISTING never replaces a file.
  if (!MoveFileExA(table.temp, name, 0)) return Placed::NameTaken;
  table.temp[0] = 0;
  pendingTemp = 0;
  return Placed::Yes;
}

// The descriptor is closed first because Windows does not delete a file the C runtime holds open.
// The -1 and the empty name make a second call do nothing.
void NewTableDiscard(NewTable& table) {
  if (table.fd >= 0) _close(table.fd);
  table.fd = -1;
  if (table.temp[0] != 0) {
    DeleteFileA(table.temp);
    table.temp[0] = 0;
    pendingTemp = 0;
  }
}

bool ArgumentsInUtf8(int* argc, char*** argv) {
  // Static, since *argv points into it after the return. A Windows command line has at most 32767
  // UTF-16 units, each taking up to 3 bytes in UTF-8.
  static char text[32768 * 3];
  static char* pointers[1024];
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return false;
  // Strictly less, to leave a place for the closing null pointer: at most 1023 arguments.
  bool fits = n < static_cast<int>(sizeof pointers / sizeof pointers[0]);
  std::size_t used = 0;
  for (int i = 0; fits && i < n; ++i) {
    const int room = static_cast<int>(sizeof text - used);
    // The length -1 includes the terminating zero in len, so "ab" takes 3 bytes and the next
    // argument starts right after it.
    const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text + used, room, nullptr, nullptr);
    if (len <= 0) {
      fits = false;
      break;
    }
    pointers[i] = text + used;
    used += static_cast<std::size_t>(len);
  }
  LocalFree(wide);
  // argc and argv are untouched up to here, so on failure the caller still has the original
  // arguments.
  if (!fits) return false;
  pointers[n] = nullptr;
  *argc = n;
  *argv = pointers;
  return true;
}
