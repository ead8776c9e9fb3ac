// A long sweep stopped by every signal that ends a process: the program
// (any build of it, with its arguments) must end by that signal and leave
// nothing but whole tables.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

// argv as shell words for RunTool, each quoted as it stands.
inline std::string ShellWords(const std::vector<std::string>& argv) {
  std::string words;
  for (const std::string& a : argv) {
    words += " '";
    for (char c : a) words += c == '\'' ? std::string("'\\''") : std::string(1, c);
    words += "'";
  }
  return words;
}

// Where the long sweeps run: in memory when the host has it there (the
// tables are made stable nowhere, so a sweep takes what its files cost).
inline fs::path LongSweepBase() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// Whether a sanitizer's handler was installed for sig before the program's
// own, which hands the signal on to it: then that handler ends the process
// its own way (a report and an exit status of its choice).
inline bool SanitizerHandles(int sig) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr bool sanitized = true;
#else
  constexpr bool sanitized = false;
#endif
#else
  constexpr bool sanitized = false;
#endif
  return sanitized && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL);
}

// The sweep of 1 Hz to 30000 Hz with the default label and period (argv:
// the program and its arguments) stopped by every signal that ends a
// process, on a first run and over an earlier run: it ends by that signal,
// every file under a table's name is that table whole, and nothing else is
// left (after SIGKILL, at most hidden temporaries of that run, which do not
// end in .asm).
inline void StopByEverySignal(const std::vector<std::string>& argv) {
  struct Case {
    int sig;
    bool rerun;
    unsigned after;  // the signal comes once this frequency's table is (re)written
  };
  const Case cases[] = {
      {SIGINT, false, 2000},    {SIGINT, true, 9000},     {SIGTERM, false, 7000},  {SIGTERM, true, 1500},
      {SIGHUP, false, 4000},    {SIGHUP, true, 12000},    {SIGQUIT, false, 2500},  {SIGQUIT, true, 5000},
      {SIGABRT, false, 3500},   {SIGUSR1, false, 1000},   {SIGUSR2, false, 6000},  {SIGALRM, false, 1200},
      {SIGXCPU, false, 5500},   {SIGVTALRM, false, 800},  {SIGPROF, false, 2200},  {SIGPWR, false, 4200},
      {SIGSYS, false, 3100},    {SIGTRAP, false, 2700},   {SIGSEGV, false, 1900},  {SIGRTMIN, false, 3300},
      {SIGRTMAX, false, 4400},  {SIGBUS, false, 2900},    {SIGFPE, false, 3700},   {SIGILL, false, 1600},
      {SIGKILL, false, 3000},   {SIGKILL, true, 6000},
  };
  const std::vector<std::string> args(argv.begin() + 1, argv.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("signal ") + strsignal(c.sig) + (c.rerun ? ", over an earlier run" : ", first run"));
    TempDir dir(LongSweepBase());
    if (c.rerun) ASSERT_EQ(RunTool(dir.path(), argv[0], "", "", ShellWords(args)).status, 0);
    const fs::path marker = dir / (std::to_string(c.after) + ".asm");
    const auto before = c.rerun ? fs::last_write_time(marker) : fs::file_time_type::min();
    const pid_t pid = StartProgram(dir.path(), argv);
    ASSERT_GT(pid, 0);
    // Wait (10 s at most) until the sweep has got that far, then stop it.
    std::error_code ec;
    for (int i = 0; i < 10000; ++i) {
      if (fs::exists(marker, ec) && fs::last_write_time(marker, ec) > before) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, c.sig);
    const int status = Finish(pid);
    if (status == 0) {
      ADD_FAILURE() << "the sweep ended before the signal came; nothing was tested";
      continue;
    }
    if (SanitizerHandles(c.sig))
      EXPECT_NE(status, 0) << "it ends by the sanitizer's report of the signal";
    else
      EXPECT_EQ(status, 128 + c.sig) << "it ends by the signal";
    std::size_t tables = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      const long frq = TableFrequency(name);
      if (frq >= 0) {
        ++tables;
        EXPECT_EQ(ReadFile(e.path()), DefaultTable(static_cast<std::uint16_t>(frq))) << name;
      } else if (c.sig == SIGKILL) {
        EXPECT_TRUE(HiddenTemp(name, pid)) << name;
      } else {
        ADD_FAILURE() << "left behind: " << name;
      }
    }
    if (!c.rerun) EXPECT_LT(tables, 30000u);
  }
}
