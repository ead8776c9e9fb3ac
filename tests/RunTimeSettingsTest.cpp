// Sweeps of other settings, given to the generator on its command line: the
// names, the console, the labels, the period lines and the masks they give.
// (That a build's settings reach the program the same way: Variants.AllSettings.)

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "SignalStops.h"
#include "TestSupport.h"
#include "mask/CreateMask.h"
#include "output/CreateFile.h"
#include "output/TableText.h"

namespace {

// The generator in dir with args, the period 0.0001 s and the console in
// code page 866 unless they say otherwise (the last of an option's values
// counts), whatever the generator's own defaults.
RunResult Generate(const fs::path& dir, const std::vector<std::string>& args) {
  return RunTool(dir, TONETAB_GENERATOR_EXE, "", "", " --diskret=0.0001 --console-encoding=cp866" + ShellWords(args));
}

// The 128 data lines of frq Hz sampled every period seconds, as this
// library writes them.
std::string DataLines(std::uint16_t frq, double period) {
  TempDir dir;
  ToneMask mask;
  CreateMask(frq, period, mask);
  const TableStyle style = {TableFormat::Db, "F_1477:\n", period, false, false};
  int written = 0;
  ConsoleOf([&] { written = CreateFile((dir / "expected.asm").c_str(), mask, style) && FinishTables(); });
  EXPECT_EQ(written, 1);
  return TableAfter(ReadFile(dir / "expected.asm"), 2);
}

// Which tables a sweep writes, and what it reports.
TEST(RunTimeSettings, Sweeps) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"step 5 with a last frequency off the grid: 1000, 1005, 1010, not 1012",
       {"--beg-freq=1000", "--end-freq=1012", "--step=5"},
       {"1000.asm", "1005.asm", "1010.asm"}},
      {"one table, the period in exponent form (the same double as 0.0001)",
       {"--beg-freq=1480", "--end-freq=1480", "--diskret=1e-4"},
       {"1480.asm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = Generate(dir.path(), c.args);
    std::string console;
    for (const std::string& name : c.names) console += FirstRunReport(name);
    EXPECT_EQ(run.console, console + DoneLine);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>(c.names.begin(), c.names.end()));
    if (c.names.front() == "1480.asm") EXPECT_EQ(ReadFile(dir / "1480.asm"), Golden1480());
  }
}

// The period line and the masks at periods in each form and at the edges.
TEST(RunTimeSettings, Periods) {
  struct Case {
    const char* what;
    std::string text;  // as given
    double period;     // the double it rounds to
    std::uint16_t beg, end;
    std::string digits;  // of the period line
  };
  const Case cases[] = {
      {"125 microseconds, in exponent form with a capital E", "1.25E-4", 0.000125, 1480, 1481, "125"},
      {"a period that rounds to zero at six decimal places", "0.0000004", 0.0000004, 1480, 1480, "0000000"},
      {"the largest period text accepted: the largest double below 1e93 s, all 99 digits of the period line",
       "999999999999999985481252355961088361504800820607985385156781456515834793160889106984758935552",
       0x1.eae8caef261acp+308, 1, 1,
       "999999999999999927585207737302990649719308316264031458521789123695552773432097103028194115584000000"},
      {"the smallest subnormal double", "5e-324", 5e-324, 65000, 65000, "0000000"},
      {"a long period off any decimal grid, whose samples need the exact phase", "123.456789", 123.456789, 60000,
       60010, "123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(Generate(dir.path(), {"--beg-freq=" + std::to_string(c.beg), "--end-freq=" + std::to_string(c.end),
                                    "--diskret=" + c.text})
                  .status,
              0);
    for (unsigned f = c.beg; f <= c.end; ++f) {
      const std::string table = ReadFile(dir / (std::to_string(f) + ".asm"));
      EXPECT_EQ(TableLine(table, 2), PeriodHead + c.digits + PeriodTail) << f;
      EXPECT_EQ(TableAfter(table, 2), DataLines(static_cast<std::uint16_t>(f), c.period)) << f;
    }
  }
}

// Labels as a table holds them: code page 866, "\n" a line end.
TEST(RunTimeSettings, Labels) {
  struct Case {
    const char* what;
    std::string label;     // as given, in UTF-8
    std::string expected;  // the table's first lines
  };
  const Case cases[] = {
      {"two lines with a double quote and a backslash that is not \"\\n\"", "; \"tone\" from C:\\tables\\nF_1477:\\n",
       "; \"tone\" from C:\\tables\r\nF_1477:\r\n"},
      // ";Таблица ё░" in UTF-8, then in code page 866.
      {"Cyrillic letters and a pseudographic character",
       ";\xD0\xA2\xD0\xB0\xD0\xB1\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 \xD1\x91\xE2\x96\x91\\nF_1477:\\n",
       ";\x92\xA0\xA1\xAB\xA8\xE6\xA0 \xF1\xB0\r\nF_1477:\r\n"},
      // 500 "Ж" of one byte each in code page 866, two line ends of two bytes.
      {"the longest label: 1024 bytes as written into a table",
       ";" + [] {
         std::string zhe;
         for (int i = 0; i < 500; ++i) zhe += "\xD0\x96";
         return zhe;
       }() + "\\n" + std::string(1024 - 505, 'y') + "\\n",
       ";" + std::string(500, '\x86') + "\r\n" + std::string(1024 - 505, 'y') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(Generate(dir.path(), {"--beg-freq=1480", "--end-freq=1480", "--label=" + c.label}).status, 0);
    EXPECT_EQ(ReadFile(dir / "1480.asm"), c.expected + TableAfter(Golden1480(), 1));
  }
  EXPECT_EQ(cases[2].expected.size(), 1024u);
}

// A directory prefix ending in a separator, holding a double quote, a
// backslash, spaces and Cyrillic letters: the tables go into it while it is
// there, and the first of them fails to open when it is not.
TEST(RunTimeSettings, StartPathDirectory) {
  // tables "q" \ таб/  ("таб" in UTF-8)
  const std::string prefix = "tables \"q\" \\ \xD1\x82\xD0\xB0\xD0\xB1/";
  const std::vector<std::string> args = {"--beg-freq=1480", "--end-freq=1482", "--start-path=" + prefix};
  TempDir dir;
  fs::create_directory(dir / prefix);
  const RunResult run = Generate(dir.path(), args);
  EXPECT_EQ(run.console, FirstRunReport(prefix + "1480.asm") + FirstRunReport(prefix + "1481.asm") +
                             FirstRunReport(prefix + "1482.asm") + DoneLine);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Names(dir / prefix), (std::set<std::string>{"1480.asm", "1481.asm", "1482.asm"}));
  EXPECT_EQ(Names(dir.path()).size(), 1u);
  EXPECT_EQ(ReadFile(dir / prefix / "1480.asm"), Golden1480());

  TempDir missing;
  const RunResult stopped = Generate(missing.path(), args);
  EXPECT_EQ(stopped.console, FirstRunReport(prefix + "1480.asm") + OpenFailure(prefix + "1480.asm"));
  EXPECT_EQ(stopped.status, 5);
  EXPECT_TRUE(fs::is_empty(missing.path()));
}

// Console texts in UTF-8; the tables stay code page 866.
TEST(RunTimeSettings, Utf8Console) {
  const std::vector<std::string> args = {"--beg-freq=1480", "--end-freq=1481", "--console-encoding=utf-8"};
  TempDir dir;
  const RunResult first = Generate(dir.path(), args);
  // "О.К." in UTF-8.
  EXPECT_EQ(first.console, FirstRunReport("1480.asm") + FirstRunReport("1481.asm") + "\xD0\x9E.\xD0\x9A.\r\n");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), Golden1480());

  fs::remove(dir / "1481.asm");
  fs::create_directory(dir / "1481.asm");
  const RunResult blocked = Generate(dir.path(), args);
  // "Ошибка открытия файла " in UTF-8.
  EXPECT_EQ(blocked.console,
            "\r\nDeleting:\t1481.asm\r\nPermission denied\r\n"
            "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0 "
            "\xD0\xBE\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD0\xB8\xD1\x8F "
            "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 1481.asm\r\n");
  EXPECT_EQ(blocked.status, 5);
}

// Unnamed files: nothing to remove, but the process still ends by the signal.
TEST(RunTimeSettings, LongSweepStoppedBySignals) {
  StopByEverySignal(
      {TONETAB_GENERATOR_EXE, "--beg-freq=1", "--end-freq=30000", "--diskret=0.0001", "--console-encoding=cp866"});
}

}  // namespace
