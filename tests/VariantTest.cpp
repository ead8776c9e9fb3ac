// Programs built with other settings (tests/variants/<name>.cmake), run in a
// temporary directory: the test named after a variant runs that variant.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "mask/CreateMask.h"
#include "output/CreateFile.h"
#include "output/TableText.h"

namespace {

std::string Exe(const std::string& variant) { return VariantExe(variant); }

std::string Golden1480() { return ReadFile(fs::path(TONETAB_GOLDEN_DIR) / "1480.asm"); }

// The text of a table after its first `skip` lines.
std::string After(const std::string& table, int skip) {
  size_t at = 0;
  for (int i = 0; i < skip; ++i) at = table.find("\r\n", at) + 2;
  return table.substr(at);
}

// Line n (from 1) of a table, without its CR LF.
std::string Line(const std::string& table, int n) {
  const std::string rest = After(table, n - 1);
  return rest.substr(0, rest.find("\r\n"));
}

// The 128 data lines of frq Hz sampled every period seconds, as this
// library writes them.
std::string DataLines(std::uint16_t frq, double period) {
  TempDir dir;
  ToneMask mask;
  CreateMaskAt(frq, period, mask);
  int written = 0;
  ConsoleOf([&] { written = CreateFile((dir / "expected.asm").c_str(), mask, BuiltInStyle()) && FinishTables(); });
  EXPECT_EQ(written, 1);
  return After(ReadFile(dir / "expected.asm"), 2);
}

TEST(Variants, Step5OffGrid) {
  TempDir dir;
  const RunResult run = RunTool(dir.path(), Exe("Step5OffGrid"));
  EXPECT_EQ(run.console, FirstRunReport("1000.asm") + FirstRunReport("1005.asm") + FirstRunReport("1010.asm") + DoneLine);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"1000.asm", "1005.asm", "1010.asm"}));
}

TEST(Variants, BeginAboveEnd) {
  TempDir dir;
  const RunResult run = RunTool(dir.path(), Exe("BeginAboveEnd"));
  EXPECT_EQ(run.console, DoneLine);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Variants, OneFrequency) {
  TempDir dir;
  const RunResult run = RunTool(dir.path(), Exe("OneFrequency"));
  EXPECT_EQ(run.console, FirstRunReport("1480.asm") + DoneLine);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"1480.asm"});
  EXPECT_EQ(ReadFile(dir / "1480.asm"), Golden1480());
}

// tables "q" \ таб/  ("таб" in UTF-8, as the setting holds it)
const std::string Prefix = "tables \"q\" \\ \xD1\x82\xD0\xB0\xD0\xB1/";

TEST(Variants, StartPathDirectory) {
  TempDir dir;
  fs::create_directory(dir / Prefix);
  const RunResult run = RunTool(dir.path(), Exe("StartPathDirectory"));
  EXPECT_EQ(run.console, FirstRunReport(Prefix + "1480.asm") + FirstRunReport(Prefix + "1481.asm") +
                             FirstRunReport(Prefix + "1482.asm") + DoneLine);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Names(dir / Prefix), (std::set<std::string>{"1480.asm", "1481.asm", "1482.asm"}));
  EXPECT_EQ(Names(dir.path()).size(), 1u);
  EXPECT_EQ(ReadFile(dir / Prefix / "1480.asm"), Golden1480());
}

TEST(Variants, StartPathMissing) {
  TempDir dir;
  const RunResult run = RunTool(dir.path(), Exe("StartPathDirectory"));
  EXPECT_EQ(run.console, FirstRunReport(Prefix + "1480.asm") + OpenFailure(Prefix + "1480.asm"));
  EXPECT_EQ(run.status, 5);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Variants, LabelTwoLines) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("LabelTwoLines")).status, 0);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), "; \"tone\" from C:\\tables\r\nF_1477:\r\n" + After(Golden1480(), 1));
}

TEST(Variants, Period125) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("Period125")).status, 0);
  for (std::uint16_t f : {1480, 1481}) {
    const std::string table = ReadFile(dir / (std::to_string(f) + ".asm"));
    EXPECT_EQ(Line(table, 2), PeriodHead + "125" + PeriodTail) << f;
    EXPECT_EQ(After(table, 2), DataLines(f, 0.000125)) << f;
  }
}

TEST(Variants, PeriodBelowOneMicrosecond) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("PeriodBelowOneMicrosecond")).status, 0);
  const std::string table = ReadFile(dir / "1480.asm");
  EXPECT_EQ(Line(table, 2), PeriodHead + "0000000" + PeriodTail);
  EXPECT_EQ(After(table, 2), DataLines(1480, 0.0000004));
}

TEST(Variants, Utf8Console) {
  TempDir dir;
  const RunResult first = RunTool(dir.path(), Exe("Utf8Console"));
  // "О.К." in UTF-8.
  EXPECT_EQ(first.console, FirstRunReport("1480.asm") + FirstRunReport("1481.asm") + "\xD0\x9E.\xD0\x9A.\r\n");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), Golden1480());

  fs::remove(dir / "1481.asm");
  fs::create_directory(dir / "1481.asm");
  const RunResult blocked = RunTool(dir.path(), Exe("Utf8Console"));
  // "Ошибка открытия файла " in UTF-8.
  EXPECT_EQ(blocked.console,
            "\r\nDeleting:\t1481.asm\r\nPermission denied\r\n"
            "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0 "
            "\xD0\xBE\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD0\xB8\xD1\x8F "
            "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 1481.asm\r\n");
  EXPECT_EQ(blocked.status, 5);
}

// Where the long sweeps run: in memory when the host has it there (the
// tables are made stable nowhere, so a sweep takes what its files cost).
fs::path LongSweepBase() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// Whether a sanitizer's handler was installed for sig before the program's
// own, which hands the signal on to it: then that handler ends the process
// its own way (a report and an exit status of its choice).
bool SanitizerHandles(int sig) {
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

// A long sweep stopped by every signal that ends a process, on a first run
// and over an earlier run: it ends by that signal, every file under a
// table's name is that table whole, and nothing else is left (after
// SIGKILL, at most hidden temporaries of that run, which do not end in .asm).
void StopByEverySignal(const std::string& exe) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("signal ") + strsignal(c.sig) + (c.rerun ? ", over an earlier run" : ", first run"));
    TempDir dir(LongSweepBase());
    if (c.rerun) ASSERT_EQ(RunTool(dir.path(), exe).status, 0);
    const fs::path marker = dir / (std::to_string(c.after) + ".asm");
    const auto before = c.rerun ? fs::last_write_time(marker) : fs::file_time_type::min();
    const pid_t pid = StartProgram(dir.path(), {exe});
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

// Unnamed files: nothing to remove, but the process still ends by the signal.
TEST(Variants, LongSweep) { StopByEverySignal(Exe("LongSweep")); }

// Hidden temporaries: every one of them is removed first.
TEST(Variants, LongSweepHidden) { StopByEverySignal(Exe("LongSweepHidden")); }

// ";Таблица ё░" in code page 866, then the label's second line.
TEST(Variants, CyrillicLabel) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("CyrillicLabel")).status, 0);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), ";\x92\xA0\xA1\xAB\xA8\xE6\xA0 \xF1\xB0\r\nF_1477:\r\n" + After(Golden1480(), 1));
}

TEST(Variants, LongestLabel) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("LongestLabel")).status, 0);
  const std::string label = ";" + std::string(500, '\x86') + "\r\n" + std::string(1024 - 505, 'y') + "\r\n";
  ASSERT_EQ(label.size(), 1024u);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), label + After(Golden1480(), 1));
}

// The largest period's 99 digits, and the smallest period's seven zeros;
// the masks are the library's at those periods.
TEST(Variants, PeriodLargest) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("PeriodLargest")).status, 0);
  const std::string table = ReadFile(dir / "1.asm");
  EXPECT_EQ(Line(table, 2),
            PeriodHead + "999999999999999927585207737302990649719308316264031458521789123695552773432097103028194115584000000" +
                PeriodTail);
  EXPECT_EQ(After(table, 2), DataLines(1, 0x1.eae8caef261acp+308));
}

TEST(Variants, PeriodSmallest) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("PeriodSmallest")).status, 0);
  const std::string table = ReadFile(dir / "65000.asm");
  EXPECT_EQ(Line(table, 2), PeriodHead + "0000000" + PeriodTail);
  EXPECT_EQ(After(table, 2), DataLines(65000, 5e-324));
}

TEST(Variants, LongPeriod) {
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), Exe("LongPeriod")).status, 0);
  for (std::uint16_t f = 60000; f <= 60010; ++f)
    EXPECT_EQ(After(ReadFile(dir / (std::to_string(f) + ".asm")), 2), DataLines(f, 123.456789)) << f;
}

// Tables under a hidden temporary name first: the same runs and faults,
// and no temporary left behind; the temporaries of other runs (a live one's,
// or a killed one's: the program cannot tell them apart) and a file of the
// old temporary's name are never touched.
TEST(Variants, NoUnnamedFiles) {
  const std::string exe = Exe("NoUnnamedFiles");
  TempDir dir;
  const std::string others[] = {".1480.asm.1-00c0ffee.tmp", ".1481.asm.tmp"};
  for (const std::string& other : others) WriteFile(dir / other, "another run's\r\n");
  const RunResult first = RunTool(dir.path(), exe);
  for (const std::string& other : others) {
    EXPECT_EQ(ReadFile(dir / other), "another run's\r\n") << other;
    fs::remove(dir / other);
  }
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(Names(dir.path()).size(), 71u);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), Golden1480());
  const RunResult again = RunTool(dir.path(), exe);
  EXPECT_EQ(again.console, DoneLine);
  EXPECT_EQ(Names(dir.path()).size(), 71u);

  fs::remove(dir / "1481.asm");
  WriteFile(dir / "1481.asm", "keep\r\n");
  fs::permissions(dir / "1481.asm", fs::perms::owner_read);
  const RunResult readOnly = RunTool(dir.path(), exe);
  EXPECT_EQ(readOnly.console, "\r\nDeleting:\t1481.asm\r\nPermission denied\r\n" + OpenFailure("1481.asm"));
  EXPECT_EQ(readOnly.status, 5);
  EXPECT_EQ(ReadFile(dir / "1481.asm"), "keep\r\n");
  EXPECT_EQ(Names(dir.path()).size(), 71u);

  TempDir blocked;
  fs::create_directory(blocked / "1482.asm");
  const RunResult stopped = RunTool(blocked.path(), exe, "ulimit -f 1;");
  EXPECT_EQ(stopped.console, FirstRunReport("1480.asm") + WriteFailure("1480.asm"));
  EXPECT_EQ(stopped.status, 5);
  EXPECT_EQ(Names(blocked.path()), std::set<std::string>{"1482.asm"});
  const RunResult directory = RunTool(blocked.path(), exe);
  EXPECT_EQ(directory.console, FirstRunReport("1480.asm") + FirstRunReport("1481.asm") +
                                   "\r\nDeleting:\t1482.asm\r\nPermission denied\r\n" + OpenFailure("1482.asm"));
  EXPECT_EQ(Names(blocked.path()), (std::set<std::string>{"1480.asm", "1481.asm", "1482.asm"}));
}

}  // namespace
