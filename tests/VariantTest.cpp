// Programs built with other settings (tests/variants/<name>.cmake), run in a
// temporary directory: the test named after a variant runs that variant.
// (Settings the generator takes at run time: RunTimeSettingsTest.cpp.)

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SignalStops.h"
#include "TestSupport.h"

namespace {

std::string Exe(const std::string& variant) { return VariantExe(variant); }

TEST(Variants, BeginAboveEnd) {
  TempDir dir;
  const RunResult run = RunTool(dir.path(), Exe("BeginAboveEnd"));
  EXPECT_EQ(run.console, DoneLine);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Every setting through the generated header: the program built with them
// does byte for byte what the generator does with them on its command line,
// and that is what these settings mean.
TEST(Variants, AllSettings) {
  const std::string LargestPeriod =
      "9.99999999999999985481252355961088361504800820607985385156781456515834793160889106984758935552E92";
  // t "q" \ б_  ("б" in UTF-8, as the setting holds it)
  const std::string prefix = "t \"q\" \\ \xD0\xB1_";
  const std::vector<std::string> args = {"--beg-freq=1000", "--end-freq=1012", "--step=5", "--diskret=" + LargestPeriod,
                                         "--start-path=" + prefix,
                                         "--label=; \"tone\" \xD0\xA2\xD0\xB0\xD0\xB1\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 "
                                         "\xD1\x91\xE2\x96\x91 C:\\tables\\nF_1477:\\n",
                                         "--console-encoding=utf-8"};
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "a directory in the place of the second table" : "first run");
    TempDir built, generated;
    if (blocked) {
      fs::create_directory(built / (prefix + "1005.asm"));
      fs::create_directory(generated / (prefix + "1005.asm"));
    }
    const RunResult byBuild = RunTool(built.path(), Exe("AllSettings"));
    const RunResult byGenerator = RunTool(generated.path(), TONETAB_GENERATOR_EXE, "", "", ShellWords(args));
    EXPECT_EQ(byBuild.console, byGenerator.console);
    EXPECT_EQ(byBuild.status, byGenerator.status);
    const std::set<std::string> names = Names(built.path());
    EXPECT_EQ(names, Names(generated.path()));
    for (const std::string& name : names)
      if (!fs::is_directory(built / name)) EXPECT_EQ(ReadFile(built / name), ReadFile(generated / name)) << name;
    if (blocked) {
      EXPECT_EQ(byBuild.status, 5);
      continue;
    }
    EXPECT_EQ(byBuild.status, 0);
    EXPECT_EQ(names, (std::set<std::string>{prefix + "1000.asm", prefix + "1005.asm", prefix + "1010.asm"}));
    // "О.К." in UTF-8.
    EXPECT_EQ(byBuild.console.substr(byBuild.console.size() - 8), "\xD0\x9E.\xD0\x9A.\r\n");
    const std::string table = ReadFile(built / (prefix + "1000.asm"));
    // The label in code page 866, then the period line: the largest double
    // below 1e93 s, in microseconds.
    EXPECT_EQ(table.substr(0, table.find(PeriodHead)),
              "; \"tone\" \x92\xA0\xA1\xAB\xA8\xE6\xA0 \xF1\xB0 C:\\tables\r\nF_1477:\r\n");
    EXPECT_EQ(TableLine(table, 3),
              PeriodHead + "999999999999999927585207737302990649719308316264031458521789123695552773432097103028194115584000000" +
                  PeriodTail);
  }
}

// Hidden temporaries: every one of them is removed first.
TEST(Variants, LongSweepHidden) { StopByEverySignal({Exe("LongSweepHidden")}); }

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
