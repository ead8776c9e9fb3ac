// The platform services on POSIX hosts (Linux, macOS, the BSDs): the start
// of a run with its signals, the console, and the hidden temporaries a
// signal removes. Durability is in PlatformPosixSync.cpp, placing a table in
// PlatformPosixPlace.cpp.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>  // renameat2
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FaultHooks.h"
#include "platform/Platform.h"
#include "platform/TempName.h"

namespace {

bool stdoutClosed = false;

// The signals that end the process unless caught, other than SIGPIPE and
// SIGXFSZ, which the program ignores (the real-time signals are added at
// the start).
const int endingSignals[] = {
    SIGHUP, SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1,
    SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#if defined(__linux__) && defined(SIGPOLL)
    SIGPOLL,  // ends the process on Linux
#endif
};
// All of them, and what was installed for each before the program's own
// handler.
sigset_t ending;
struct sigaction before[NSIG];

extern "C" void OnEndingSignal(int sig) {
  RemovePendingTemps([](int, const char* temp) { unlink(temp); });
  // The signal stays blocked until this handler returns; then it ends the
  // process as it would have (or goes to what was installed before).
  sigaction(sig, &before[sig], nullptr);
  raise(sig);
}

// Keeps the ending signals away while a temporary is created or removed and
// its slot flagged accordingly.
struct SignalsHeld {
  sigset_t saved;
  SignalsHeld() { sigprocmask(SIG_BLOCK, &ending, &saved); }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// For the temporaries' random part.
std::uint64_t randomState = 0;

std::uint32_t NextRandom() {
  if (randomState == 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    randomState = (static_cast<std::uint64_t>(now.tv_sec) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                  (static_cast<std::uint64_t>(getpid()) << 16) ^ reinterpret_cast<std::uintptr_t>(&now);
  }
  return NextTempRandom(randomState);
}

// Renames temp to name unless name exists; answers 0 or an errno (EEXIST
// for a taken name, EINVAL or ENOSYS where no such rename exists).
int RenameNoReplace(const char* temp, const char* name) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  return renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0 ? 0 : errno;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
  return renamex_np(temp, name, RENAME_EXCL) == 0 ? 0 : errno;
#else
  (void)temp;
  (void)name;
  return ENOSYS;
#endif
}

}  // namespace

namespace posix {

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void DirectoryOf(const char* name, char (&dir)[NameSize]) {
  const std::size_t n = DirectoryLength(name);
  if (n == 0) {
    std::strcpy(dir, ".");
    return;
  }
  std::memcpy(dir, name, n);
  dir[n] = 0;
}

int OpenHiddenTemp(NewTable& table, const char* name) {
  const int slot = TakeTempSlot();
  if (slot < 0) return EMFILE;
  for (int attempt = 0; attempt < 100; ++attempt) {
    HiddenTempName(name, DirectoryLength(name), static_cast<std::uint32_t>(getpid()), NextRandom(),
                   TempSlotName(slot));
    int fd, err;
    {
      SignalsHeld held;
      fd = open(TempSlotName(slot), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      err = errno;
      if (fd >= 0) FlagTempSlot(slot, true);
    }
    if (fd >= 0) {
      table.fd = fd;
      table.temp = slot;
      return 0;
    }
    // Another run's temporary of the same name: another name.
    if (err != EEXIST) {
      ReleaseTempSlot(slot);
      return err;
    }
  }
  ReleaseTempSlot(slot);
  return EEXIST;
}

const char* TempNameOf(const NewTable& table) { return TempSlotName(table.temp); }

int RenameTempNoReplace(NewTable& table, const char* name) {
  struct stat st;
  if (Faulty(Fault::NoRenameNoReplace)) return lstat(name, &st) == 0 ? EEXIST : EINVAL;
  int err;
  {
    SignalsHeld held;
    err = RenameNoReplace(TempSlotName(table.temp), name);
    if (err == 0) FlagTempSlot(table.temp, false);
  }
  if (err == 0) DropTemp(table, false);
  return err;
}

void DropTemp(NewTable& table, bool remove) {
  if (table.temp < 0) return;
  {
    SignalsHeld held;
    if (remove) unlink(TempSlotName(table.temp));
    FlagTempSlot(table.temp, false);
  }
  ReleaseTempSlot(table.temp);
  table.temp = -1;
}

}  // namespace posix

void PlatformStart(bool) {
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  struct sigaction handler;
  std::memset(&handler, 0, sizeof handler);
  handler.sa_handler = OnEndingSignal;
  sigemptyset(&ending);
  for (int sig : endingSignals) sigaddset(&ending, sig);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&ending, sig);
#endif
  handler.sa_mask = ending;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&ending, sig) != 1) continue;
    // A signal the caller ignores stays ignored.
    if (sigaction(sig, &handler, &before[sig]) == 0 && before[sig].sa_handler == SIG_IGN)
      sigaction(sig, &before[sig], nullptr);
  }
  stdoutClosed = fcntl(1, F_GETFD) == -1;
  // Keep the standard descriptors taken, so that no table is opened as one.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) break;
  }
}

void PlatformEnd() {}

int StdoutWrite(const char* bytes, std::size_t n) {
  if (stdoutClosed) return EBADF;
  return posix::WriteAll(1, bytes, n) ? 0 : errno;
}

void StderrWrite(const char* bytes, std::size_t n) { posix::WriteAll(2, bytes, n); }

const char* ErrorText(int err) { return std::strerror(err); }

std::size_t DirectoryLength(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash == nullptr ? 0 : static_cast<std::size_t>(slash - name) + 1;
}

std::size_t FilesAtOnce() {
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return TablesPerBatch;
  // The standard descriptors, the directory and a few for the libraries.
  const rlim_t spare = 16;
  if (files.rlim_cur <= spare + 1) return 1;
  return files.rlim_cur - spare < TablesPerBatch ? static_cast<std::size_t>(files.rlim_cur - spare) : TablesPerBatch;
}

bool ArgumentsInUtf8(int*, char***) { return true; }
