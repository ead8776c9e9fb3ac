// How a table gets its name where the host makes that hard: file systems
// without a way to name an unnamed file, without hard links, without a
// rename that never replaces; another program putting a file at the name
// between the deletion and the placement; two runs at once in one
// directory. The host's faults come from the FaultHooks variant
// (src/platform/FaultHooks.h).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

const std::string Intruder = "intruder\r\n";
// What an earlier run left under each name (a table of other settings).
const std::string Earlier = "earlier table\r\n";

// What a name holds after a run.
enum class Holds { NewTable, EarlierTable, Nothing, IntruderFile };

unsigned Mode(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : ~0u;
}

// Runs the hooks variant with the faults in dir.
RunResult RunWithFaults(const fs::path& dir, const std::string& faults) {
  return RunTool(dir, VariantExe("FaultHooks"), faults.empty() ? "" : "TONETAB_TEST_FAULTS=" + faults);
}

TEST(Variants, FaultHooks) {
  struct Case {
    const char* what;
    std::string faults;
    bool overEarlier;
    std::string console;
    int status;
    std::string errors;
    std::function<Holds(unsigned)> holds;  // by frequency
  };
  const auto all = [](unsigned) { return Holds::NewTable; };
  const std::string refused =
      "tonetab: 1480.asm: not put in place: this file system can neither link a file to a new name nor rename one "
      "without replacing what stands at the name\r\n";
  const Case cases[] = {
      {"an unnamed file that cannot be named takes the hidden temporary's way", "no-empty-path-link", false,
       FirstRunReports(1480, 1551) + DoneLine, 0, "", all},
      {"the same over an earlier run", "no-empty-path-link", true, DoneLine, 0, "", all},
      {"no hard links: a rename that never replaces", "no-unnamed-files,no-hard-links", false,
       FirstRunReports(1480, 1551) + DoneLine, 0, "", all},
      {"the same over an earlier run", "no-unnamed-files,no-hard-links", true, DoneLine, 0, "", all},
      {"neither: the first table is refused, nothing is placed by a replacing rename",
       "no-unnamed-files,no-hard-links,no-rename-noreplace", false, FirstRunReport("1480.asm") + OpenFailure("1480.asm"),
       5, refused, [](unsigned) { return Holds::Nothing; }},
      {"the same over an earlier run: the later tables keep their earlier files",
       "no-unnamed-files,no-hard-links,no-rename-noreplace", true, OpenFailure("1480.asm"), 5, refused,
       [](unsigned f) { return f == 1480 ? Holds::Nothing : Holds::EarlierTable; }},
  };
  // A read-only file that another program puts at the name right after the
  // deletion, on each way of placing a table: it stays, and so do the
  // earlier tables after it.
  std::vector<Case> all_cases(std::begin(cases), std::end(cases));
  for (const std::string way : {"", "no-unnamed-files,", "no-unnamed-files,no-hard-links,",
                                "no-empty-path-link,no-hard-links,"}) {
    all_cases.push_back({"a read-only file appears at the name between the deletion and the placement",
                         way + "intruder=1482.asm", true, OpenFailure("1482.asm"), 5,
                         "tonetab: 1482.asm could not be written: File exists (the new file could not be given its "
                         "name)\r\n",
                         [](unsigned frq) {
                           return frq < 1482 ? Holds::NewTable : frq == 1482 ? Holds::IntruderFile : Holds::EarlierTable;
                         }});
  }
  for (const Case& c : all_cases) {
    SCOPED_TRACE(std::string(c.what) + " [" + c.faults + "]");
    TempDir dir;
    std::map<unsigned, std::uint64_t> earlier;
    if (c.overEarlier) {
      for (unsigned f = 1480; f <= 1550; ++f) {
        WriteFile(dir / (std::to_string(f) + ".asm"), Earlier);
        earlier[f] = Inode(dir / (std::to_string(f) + ".asm"));
      }
    }
    const RunResult run = RunWithFaults(dir.path(), c.faults);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    for (unsigned f = 1480; f <= 1550; ++f) {
      const fs::path name = dir / (std::to_string(f) + ".asm");
      switch (c.holds(f)) {
        case Holds::NewTable:
          EXPECT_EQ(ReadFile(name), DefaultTable(static_cast<std::uint16_t>(f))) << f;
          break;
        case Holds::EarlierTable:
          EXPECT_EQ(ReadFile(name), Earlier) << f << " lost its earlier table";
          EXPECT_EQ(Inode(name), earlier[f]) << f << " lost its earlier table";
          break;
        case Holds::Nothing:
          EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << f;
          break;
        case Holds::IntruderFile:
          EXPECT_EQ(ReadFile(name), Intruder) << f << " was replaced";
          EXPECT_EQ(Mode(name), 0444u) << f;
          break;
      }
    }
    for (const std::string& name : Names(dir.path()))
      EXPECT_GE(TableFrequency(name), 1480) << "left behind: " << name;
  }
}

// Two runs in one directory at the same moment, on each path, round after
// round, the second stopped by a signal at some point: no table is ever
// short or empty, neither run removes the other's temporaries (a run whose
// temporary went would fail to write its table), and each status tells
// what happened: 0 after "О.К.", or 5 after "Ошибка открытия файла" for a
// name the other run had just taken.
TEST(Variants, TwoRunsAtOnce) {
  const std::string exe = VariantExe("FaultHooks");
  const int signals[] = {SIGTERM, SIGKILL, SIGINT, SIGQUIT, SIGHUP};
  for (const char* path : {"", "TONETAB_TEST_FAULTS=no-unnamed-files"}) {
    SCOPED_TRACE(*path != 0 ? "hidden temporaries" : "unnamed files");
    std::error_code ec;
    TempDir dir(fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path());
    TempDir consoles;
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      if (round % 3 == 0) {
        for (const std::string& name : Names(dir.path())) fs::remove(dir / name);
      }
      const int sig = signals[round % 5];
      const fs::path consoleA = consoles / "a", consoleB = consoles / "b";
      const pid_t a = StartProgram(dir.path(), {exe}, consoleA, "", path);
      const pid_t b = StartProgram(dir.path(), {exe}, consoleB, "", path);
      ASSERT_GT(a, 0);
      ASSERT_GT(b, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(250 * (round % 12)));
      kill(b, sig);
      const int statusA = Finish(a), statusB = Finish(b);
      const bool bKilled = statusB == 128 + SIGKILL;
      for (const auto& [status, console] : {std::pair{statusA, consoleA}, std::pair{statusB, consoleB}}) {
        const std::string report = ReadFile(console);
        if (status == 0) {
          EXPECT_TRUE(report.size() >= DoneLine.size() && report.compare(report.size() - DoneLine.size(),
                                                                          DoneLine.size(), DoneLine) == 0);
        } else if (status == 5) {
          const std::string openFailure = OpenFailure(""), writeFailure = WriteFailure("");
          const std::size_t at = report.rfind(openFailure.substr(0, openFailure.size() - 2));
          EXPECT_NE(at, std::string::npos) << "status 5 without a table the other run took:\n" << report;
          EXPECT_EQ(report.find(writeFailure.substr(0, writeFailure.size() - 2)), std::string::npos)
              << "a table could not be written:\n" << report;
          EXPECT_EQ(report.find("\r\n", at) + 2, report.size()) << "the failure is the last line";
        } else {
          EXPECT_EQ(console, consoleB) << "only the second run is stopped";
          EXPECT_EQ(status, 128 + sig);
        }
      }
      EXPECT_NE(statusA, 128 + sig) << "the first run was not stopped";
      for (const std::string& name : Names(dir.path())) {
        const long frq = TableFrequency(name);
        if (frq >= 0) {
          EXPECT_EQ(ReadFile(dir / name), DefaultTable(static_cast<std::uint16_t>(frq))) << name;
        } else if (bKilled && HiddenTemp(name, b)) {
          fs::remove(dir / name);  // what SIGKILL leaves, the second run's own
        } else {
          ADD_FAILURE() << "left behind: " << name;
        }
      }
    }
  }
}

}  // namespace
