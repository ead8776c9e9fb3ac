// The table writer: exact bytes of a table, replacing an earlier one, the
// period digits.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "TestSupport.h"
#include "output/CreateFile.h"
#include "output/PeriodDigits.h"

namespace {

// A mask of four values repeated: 00h, 0eh, 0ffh, 0e3h.
struct FixtureMask {
  ToneMask mask;
  FixtureMask() {
    const std::uint8_t values[4] = {0x00, 0x0E, 0xFF, 0xE3};
    for (int i = 0; i < 128; ++i) mask[i] = values[i % 4];
  }
  static std::string Lines() {
    std::string s;
    for (int i = 0; i < 32; ++i) s += "\t\tdb\t00h\r\n\t\tdb\t0eh\r\n\t\tdb\t0ffh\r\n\t\tdb\t0e3h\r\n";
    return s;
  }
};

// The tool's db tables: its default label and period.
TableStyle DbTables(bool durable = true) { return {TableFormat::Db, "F_1477:\n", 0.0001, false, durable}; }

// One table written and put in place, as a sweep of one does it.
std::string Call(const fs::path& name, const ToneMask mask, int* result) {
  return ConsoleOf([&] { *result = CreateFile(name.c_str(), mask, DbTables()) && FinishTables(); });
}

TEST(CreateFile, WritesTheTableByteForByte) {
  TempDir dir;
  FixtureMask fixture;
  int result = 0;
  const std::string console = Call(dir / "7.asm", fixture.mask, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(console, FirstRunReport((dir / "7.asm").string()));
  EXPECT_EQ(ReadFile(dir / "7.asm"), "F_1477:\r\n" + PeriodHead + "100" + PeriodTail + "\r\n" + FixtureMask::Lines());
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"7.asm"}) << "nothing but the table";
}

TEST(CreateFile, ReplacesAnEarlierTableSilently) {
  TempDir dir;
  const fs::path name = dir / "1480.asm";
  WriteFile(name, std::string(5000, 'x'));
  FixtureMask fixture;
  int result = 0;
  EXPECT_EQ(Call(name, fixture.mask, &result), "");
  EXPECT_EQ(result, 1);
  const std::string table = ReadFile(name);
  EXPECT_EQ(table, "F_1477:\r\n" + PeriodHead + "100" + PeriodTail + "\r\n" + FixtureMask::Lines());
}

// A name of 127 bytes is the longest the program takes; 128 is refused
// before anything is touched.
TEST(CreateFile, NamesUpTo127Bytes) {
  TempDir dir;
  const std::string base = (dir.path() / "").string();
  ASSERT_LT(base.size(), 100u);
  FixtureMask fixture;
  for (std::size_t length : {127, 128}) {
    const std::string name = base + std::string(length - base.size() - 4, 'a') + ".asm";
    ASSERT_EQ(name.size(), length);
    int result = -1;
    const std::string console = Call(name, fixture.mask, &result);
    if (length == 127) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(console, FirstRunReport(name));
      EXPECT_TRUE(fs::is_regular_file(name));
      fs::remove(name);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(console, OpenFailure(name));
    }
    EXPECT_TRUE(fs::is_empty(dir.path())) << length;
  }
}

unsigned OpenDescriptors() {
  unsigned n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) n += !e.path().empty();
  return n;
}

// The failures that stop a sweep: each prints its reason, answers 0, leaves
// no table behind and no descriptor open.
TEST(CreateFile, FailuresLeaveNothingBehind) {
  TempDir dir;
  FixtureMask fixture;
  const unsigned before = OpenDescriptors();
  {
    const std::string name = (dir / "missing" / "1480.asm").string();
    int result = 1;
    EXPECT_EQ(Call(name, fixture.mask, &result),
              "\r\nDeleting:\t" + name + "\r\nFile not found or no such file or directory\r\n" + OpenFailure(name));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(dir / "missing"));
  }
  {
    // A file-size limit below the table's size makes the write fail.
    const std::string name = (dir / "1480.asm").string();
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 512;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = 1;
    const std::string console = Call(name, fixture.mask, &result);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(console, FirstRunReport(name) + WriteFailure(name));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(name));
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// What a sweep's names hold afterwards: for each, its inode and bytes (a
// directory's bytes are empty).
using DiskState = std::map<std::string, std::pair<std::uint64_t, std::string>>;
DiskState StateOf(const fs::path& dir) {
  DiskState state;
  for (const std::string& name : Names(dir)) state[name] = {Inode(dir / name), fs::is_regular_file(dir / name) ? ReadFile(dir / name) : ""};
  return state;
}

// With durability, tables are made stable and named in batches (at most
// TablesPerBatch at a time); without it, one by one. Either way the console
// and the disk end the same, also when a table fails in the middle of a
// batch: the tables before it are in place, the ones after it never named
// and their earlier files never deleted.
TEST(CreateFile, BatchesEndAsOneByOne) {
  const unsigned count = TablesPerBatch + 44;
  struct Case {
    const char* what;
    bool overEarlier;
    std::function<void(const fs::path&)> setUp;
    int failsAt;  // the table that fails, or -1
  };
  const auto name = [](unsigned i) { return std::to_string(i) + ".asm"; };
  const Case cases[] = {
      {"first run", false, [](const fs::path&) {}, -1},
      {"over an earlier run", true, [](const fs::path&) {}, -1},
      {"a directory in the place of a table in the first batch", true,
       [&](const fs::path& dir) {
         fs::remove(dir / name(5));
         fs::create_directory(dir / name(5));
       },
       5},
      {"a read-only table in the second batch", true,
       [&](const fs::path& dir) { fs::permissions(dir / name(count - 20), fs::perms::owner_read); },
       static_cast<int>(count - 20)},
      {"a directory in the place of the last table of the first batch", false,
       [&](const fs::path& dir) { fs::create_directory(dir / name(TablesPerBatch - 1)); },
       static_cast<int>(TablesPerBatch - 1)},
  };
  FixtureMask fixture;
  // What every table of the fixture's mask holds, written alone.
  std::string expected;
  {
    TempDir alone;
    ConsoleOf([&] {
      ASSERT_EQ(CreateFile((alone / "alone.asm").c_str(), fixture.mask, DbTables(false)), 1);
      ASSERT_EQ(FinishTables(), 1);
    });
    expected = ReadFile(alone / "alone.asm");
  }
  ASSERT_FALSE(expected.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string consoles[2];
    DiskState before[2], after[2];
    for (int durable = 0; durable < 2; ++durable) {
      TempDir dir;
      const TableStyle style = DbTables(durable == 1);
      if (c.overEarlier) {
        ConsoleOf([&] {
          for (unsigned i = 0; i < count; ++i) ASSERT_EQ(CreateFile((dir / name(i)).c_str(), fixture.mask, style), 1);
          ASSERT_TRUE(FinishTables());
        });
      }
      c.setUp(dir.path());
      before[durable] = StateOf(dir.path());
      int failed = -1;
      consoles[durable] = ConsoleOf([&] {
        unsigned i = 0;
        for (; i < count && CreateFile((dir / name(i)).c_str(), fixture.mask, style); ++i) {
        }
        if (i == count && !FinishTables()) i = count - 1;
        if (i < count) failed = static_cast<int>(i);
      });
      // The console names the tables by their paths.
      for (std::size_t at; (at = consoles[durable].find(dir.path().string())) != std::string::npos;)
        consoles[durable].replace(at, dir.path().string().size(), "DIR");
      after[durable] = StateOf(dir.path());
      // Which call failed: without durability the table's own, with it the
      // one that put its batch in place.
      if (durable == 0) EXPECT_EQ(failed, c.failsAt);
      for (unsigned i = 0; i < count; ++i) {
        const std::string n = name(i);
        if (c.failsAt >= 0 && i > static_cast<unsigned>(c.failsAt)) {
          EXPECT_EQ(after[durable][n], before[durable][n]) << n << " after the failing table, durable " << durable;
        } else if (c.failsAt < 0 || i < static_cast<unsigned>(c.failsAt)) {
          EXPECT_EQ(after[durable][n].second, expected) << n;
          EXPECT_NE(after[durable][n].first, before[durable][n].first) << n << " is not a new table";
        }
      }
      for (const auto& [n, file] : after[durable]) EXPECT_GE(TableFrequency(n), 0) << "left behind: " << n;
    }
    EXPECT_EQ(consoles[1], consoles[0]);
    ASSERT_EQ(after[1].size(), after[0].size());
    for (auto a = after[0].begin(), b = after[1].begin(); a != after[0].end(); ++a, ++b) {
      EXPECT_EQ(b->first, a->first);
      EXPECT_EQ(b->second.second, a->second.second) << a->first;
    }
  }
}

TEST(PeriodDigits, WholeMicrosecondsAsFcvtGivesThem) {
  struct Case {
    double period;
    const char* digits;
  };
  const Case cases[] = {
      {0.0001, "100"},         {0.000125, "125"},       {1.0 / 44100, "23"},    {0.00005, "50"},
      {0.000001, "1"},         {0.0000015, "2"},        {0.0000004, "0000000"}, {0.0000005, "0000000"},
      {1e-300, "0000000"},     {2.5, "2500000"},        {1.0, "1000000"},       {123.4567891, "123456789"},
  };
  for (const Case& c : cases) {
    char out[128];
    const std::size_t n = PeriodDigits(c.period, out, sizeof out);
    EXPECT_STREQ(out, c.digits) << c.period;
    EXPECT_EQ(n, std::string(c.digits).size()) << c.period;
  }
}

TEST(PeriodDigits, AnswersZeroWhenTheDigitsDoNotFit) {
  char out[8];
  EXPECT_EQ(PeriodDigits(1.0, out, sizeof out), 7u);  // "1000000" and the NUL
  EXPECT_EQ(PeriodDigits(10.0, out, sizeof out), 0u);
  char big[128];
  EXPECT_EQ(PeriodDigits(9e92, big, 100), 99u);
  EXPECT_EQ(PeriodDigits(1e93, big, 100), 0u);
}

}  // namespace
