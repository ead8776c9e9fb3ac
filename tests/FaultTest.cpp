// Faults on the real program: a table that cannot be written in full, a
// read-only table, links and directories in a table's place. Each case runs
// in a directory of its own and checks the status, the console and the disk.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "Settings.h"
#include "TestSupport.h"

namespace {

// Looks at the name itself through lstat, so a symbolic link gives its own mode and not its
// target's. The answer when lstat fails, ~0u, has bits outside 07777 and so equals no real mode.
unsigned Mode(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : ~0u;
}

// One row of the test's table: setUp fills a fresh directory, shellPrefix and stdoutRedirect shape
// the tool's command line, and check looks at what the run left on disk. The last two fields have
// defaults, so a row that redirects nothing and expects no errors can stop at check.
struct Fault {
  const char* name;
  std::function<void(const TempDir&)> setUp;
  std::string shellPrefix;
  std::string console;
  int status;
  std::function<void(const TempDir&)> check;
  std::string stdoutRedirect = "";
  std::string errors = "";
};

// Every file of a directory named like a table is a whole one.
void ExpectOnlyWholeTables(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // The length test must come first: for a name shorter than 4 characters, size() - 4 would wrap
    // round to a huge offset and compare would throw.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".asm") == 0)
      EXPECT_TRUE(WholeDefaultTable(ReadFile(e.path()))) << name;
  }
}

// All 71 tables of the default sweep are there, whole.
void EveryTableWhole(const TempDir& dir) {
  // 1480 to 1550 in steps of 1 makes 71 names; a temporary left behind would make it 72.
  EXPECT_EQ(Names(dir.path()).size(), 71u);
  ExpectOnlyWholeTables(dir.path());
}

// The line on standard error when standard output failed, with its cause.
std::string ConsoleFailed(const char* cause) {
  return std::string("tonetab: standard output could not be written: ") + cause + "; the report above is incomplete\r\n";
}
// The cause of a table that was not written, on standard error.
std::string NotWritten(const char* name, const char* cause) {
  return std::string("tonetab: ") + name + " could not be written: " + cause + "\r\n";
}
const char TooLarge[] = "File too large (the new file could not be written in full)";

// Text unlike a table's, so finding it unchanged shows that the file was neither replaced nor cut
// short.
const std::string Precious = "precious table, keep\r\n";

TEST(Faults, OnTheRealProgram) {
  // The rows spell out names and counts of the default sweep (1480.asm, 71 tables), which do not
  // fit a build with other settings.
  if (!DefaultSweep()) GTEST_SKIP() << "built with other settings";
  const Fault faults[] = {
      {"file-size limit: the first table cannot be written in full",
       [](const TempDir&) {},
       "ulimit -f 1;",
       FirstRunReport("1480.asm") + WriteFailure("1480.asm"),
       5,
       [](const TempDir& dir) { EXPECT_EQ(Names(dir.path()).size(), 0u) << "no short table, no temporary"; },
       "",
       NotWritten("1480.asm", TooLarge)},

      {"file-size limit over an earlier run: the earlier table goes, no short one comes",
       [](const TempDir& dir) {
         ASSERT_EQ(RunTool(dir.path(), TONETAB_EXE).status, 0);
       },
       "ulimit -f 1;",
       WriteFailure("1480.asm"),
       5,
       [](const TempDir& dir) {
         EXPECT_FALSE(fs::exists(dir / "1480.asm"));
         // The 71 tables of the earlier run less the first: the run stopped there, and the other
         // 70 are still in place.
         EXPECT_EQ(Names(dir.path()).size(), 70u);
         ExpectOnlyWholeTables(dir.path());
       },
       "",
       NotWritten("1480.asm", TooLarge)},

      {"few files open at once: every table all the same, a few at a time",
       [](const TempDir&) {},
       "ulimit -n 24;",
       FirstRunReports(1480, 1551) + DoneLine,
       0,
       EveryTableWhole},

      {"standard output full: every table, status 4, one line on standard error",
       [](const TempDir&) {},
       "",
       "",
       4,
       EveryTableWhole,
       "> /dev/full",
       ConsoleFailed("No space left on device")},

      {"standard output closed: the same, and no table written through descriptor 1",
       [](const TempDir&) {},
       "",
       "",
       4,
       EveryTableWhole,
       ">&-",
       ConsoleFailed("Bad file descriptor")},

      {"read-only table is kept",
       [](const TempDir& dir) {
         WriteFile(dir / "1481.asm", Precious);
         fs::permissions(dir / "1481.asm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "",
       FirstRunReport("1480.asm") + "\r\nDeleting:\t1481.asm\r\nPermission denied\r\n" + OpenFailure("1481.asm"),
       5,
       [](const TempDir& dir) {
         EXPECT_EQ(ReadFile(dir / "1481.asm"), Precious);
         EXPECT_EQ(Mode(dir / "1481.asm"), 0444u);
         EXPECT_TRUE(fs::is_regular_file(dir / "1480.asm"));
         // These are 1480.asm and the kept 1481.asm: the run ends at the table it cannot write, so
         // 1482.asm is not made.
         EXPECT_EQ(Names(dir.path()).size(), 2u);
       },
       "",
       NotWritten("1481.asm", "Permission denied (the file is read-only, and a read-only file is never replaced)")},

      {"link to a file outside: the link goes, the target stays",
       [](const TempDir& dir) {
         fs::create_directory(dir / "outside");
         WriteFile(dir / "outside" / "firmware.asm", Precious);
         // The loop at the end runs the tool in work when there is one, which puts outside beyond
         // the tool's directory yet still within the temporary one.
         fs::create_directory(dir / "work");
         fs::create_symlink(dir / "outside" / "firmware.asm", dir / "work" / "1480.asm");
       },
       "",
       FirstRunReports(1481, 1551) + DoneLine,
       0,
       [](const TempDir& dir) {
         EXPECT_EQ(ReadFile(dir / "outside" / "firmware.asm"), Precious);
         // symlink_status does not follow links, so a link still in place would fail here even
         // though its target is a regular file.
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "work" / "1480.asm")));
         EXPECT_EQ(Names(dir / "work").size(), 71u);
       }},

      {"link to a read-only file: only the table's own name counts",
       [](const TempDir& dir) {
         fs::create_directory(dir / "outside");
         WriteFile(dir / "outside" / "ro.asm", Precious);
         fs::permissions(dir / "outside" / "ro.asm", fs::perms::owner_read);
         fs::create_directory(dir / "work");
         fs::create_symlink(dir / "outside" / "ro.asm", dir / "work" / "1480.asm");
         // A link to nothing: opening this name for writing would create the target, and check
         // looks for just that.
         fs::create_symlink(dir / "outside" / "nothing-here.asm", dir / "work" / "1481.asm");
       },
       "",
       FirstRunReports(1482, 1551) + DoneLine,
       0,
       [](const TempDir& dir) {
         EXPECT_EQ(ReadFile(dir / "outside" / "ro.asm"), Precious);
         EXPECT_EQ(Mode(dir / "outside" / "ro.asm"), 0400u);
         EXPECT_FALSE(fs::exists(dir / "outside" / "nothing-here.asm"));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "work" / "1480.asm")));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "work" / "1481.asm")));
       }},

      {"directory in the third table's place",
       [](const TempDir& dir) { fs::create_directory(dir / "1482.asm"); },
       "",
       FirstRunReports(1480, 1482) + "\r\nDeleting:\t1482.asm\r\nPermission denied\r\n" + OpenFailure("1482.asm"),
       5,
       [](const TempDir& dir) {
         EXPECT_TRUE(fs::is_directory(dir / "1482.asm"));
         // The three are 1480.asm, 1481.asm and the directory itself.
         EXPECT_EQ(Names(dir.path()).size(), 3u);
       },
       "",
       NotWritten("1482.asm", "Is a directory (the file at its name could not be deleted)")},
  };
  for (const Fault& fault : faults) {
    // The rows share the same lines of checks, so a failure needs the row's name to be told apart.
    SCOPED_TRACE(fault.name);
    TempDir dir;
    fault.setUp(dir);
    // A row without a work directory runs in the temporary directory itself. In both cases check
    // is given the whole of it, so it can look at outside too.
    const fs::path work = fs::exists(dir / "work") ? dir / "work" : dir.path();
    const RunResult run = RunTool(work, TONETAB_EXE, fault.shellPrefix, fault.stdoutRedirect);
    EXPECT_EQ(run.console, fault.console);
    EXPECT_EQ(run.status, fault.status);
    EXPECT_EQ(run.errors, fault.errors);
    fault.check(dir);
  }
}

}  // namespace
