// The real program run in a temporary directory: console bytes, the tables
// it writes, its exit status.

#include <gtest/gtest.h>

#include <string>

#include "Settings.h"
#include "TestSupport.h"

namespace {

std::string Name(unsigned f) { return std::to_string(f) + ".asm"; }

// GoogleTest builds a new fixture for each test, so each starts in its own directory and no test's
// tables turn another's first run into a second.
class Sweep : public testing::Test {
 protected:
  // A skip here keeps the test body from running; the bodies count on fixed names, table counts
  // and a label.
  void SetUp() override {
    if (!DefaultSweep()) GTEST_SKIP() << "built with other settings";
  }
  TempDir dir;
};

TEST_F(Sweep, FirstRunWritesEveryTable) {
  const RunResult run = RunTool(dir.path(), TONETAB_EXE);
  std::string console;
  // Joined in rising order, so the comparison below checks the order of the reports too.
  for (unsigned f = 1480; f <= 1550; ++f) console += FirstRunReport(Name(f));
  EXPECT_EQ(run.console, console + DoneLine);
  EXPECT_EQ(run.status, 0);

  // Both ends count: 1550 - 1480 + 1 = 71.
  EXPECT_EQ(Names(dir.path()).size(), 71u);
  for (unsigned f = 1480; f <= 1550; ++f) {
    const std::string table = ReadFile(dir / Name(f));
    // Searching back from position 0 can match only at the very start, so this is a prefix test.
    ASSERT_EQ(table.rfind("F_1477:\r\n", 0), 0u) << Name(f);
    size_t lines = 0;
    for (size_t i = 0; i + 1 < table.size(); ++i) lines += table[i] == '\r' && table[i + 1] == '\n';
    // The label line, the period line and 128 data lines.
    EXPECT_EQ(lines, 130u) << Name(f);
    EXPECT_EQ(table.substr(table.size() - 2), "\r\n") << Name(f);
  }
  EXPECT_EQ(ReadFile(dir / "1480.asm"), Golden1480());
}

TEST_F(Sweep, SecondRunReplacesTheTablesQuietly) {
  ASSERT_EQ(RunTool(dir.path(), TONETAB_EXE).status, 0);
  const std::string first1480 = ReadFile(dir / "1480.asm");
  const std::string first1550 = ReadFile(dir / "1550.asm");
  const RunResult again = RunTool(dir.path(), TONETAB_EXE);
  // With each table already there, no first-run report comes before the closing line.
  EXPECT_EQ(again.console, DoneLine);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), first1480);
  EXPECT_EQ(ReadFile(dir / "1550.asm"), first1550);
}

// A directory where the third table goes can be neither deleted nor opened.
TEST_F(Sweep, StopsAtATableItCannotOpen) {
  fs::create_directory(dir / "1482.asm");
  const RunResult run = RunTool(dir.path(), TONETAB_EXE);
  EXPECT_EQ(run.console, FirstRunReport("1480.asm") + FirstRunReport("1481.asm") +
                             "\r\nDeleting:\t1482.asm\r\nPermission denied\r\n" + OpenFailure("1482.asm"));
  EXPECT_EQ(run.status, 5);
  EXPECT_TRUE(fs::is_regular_file(dir / "1480.asm"));
  EXPECT_TRUE(fs::is_regular_file(dir / "1481.asm"));
  EXPECT_TRUE(fs::is_directory(dir / "1482.asm"));
  // The sweep ends at the failure instead of going on to the next frequency.
  EXPECT_FALSE(fs::exists(dir / "1483.asm"));
}

}  // namespace
