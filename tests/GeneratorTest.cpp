// tonetab-generate run in a temporary directory: the tool's own tables from
// the defaults, any set from its arguments, tables left alone when their
// bytes are already there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"

namespace {

std::string Name(unsigned f) { return std::to_string(f) + ".asm"; }

RunResult RunGenerator(const TempDir& dir, const std::string& args) {
  return RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "", args);
}

struct stat StatOf(const fs::path& p) {
  struct stat st = {};
  stat(p.c_str(), &st);
  return st;
}

TEST(Generator, DefaultsAreTheToolsOwnSweep) {
  TempDir tool, generator;
  const RunResult byTool = RunTool(tool.path(), TONETAB_EXE);
  const RunResult byGenerator = RunTool(generator.path(), TONETAB_GENERATOR_EXE);
  if (!DefaultSweep()) GTEST_SKIP() << "the tool was built with other settings";
  EXPECT_EQ(byGenerator.status, 0);
  EXPECT_EQ(byGenerator.console, byTool.console);
  ASSERT_EQ(Names(generator.path()), Names(tool.path()));
  for (unsigned f = 1480; f <= 1550; ++f) EXPECT_EQ(ReadFile(generator / Name(f)), ReadFile(tool / Name(f))) << f;
}

TEST(Generator, EachTableItsOwnLabel) {
  TempDir dir;
  const RunResult run = RunGenerator(dir, "--beg-freq 1000 --end-freq 1010 --step 5 --format gas"
                                         " --label 'T@FREQ@: /* Ж */\\n' --freq-mark @FREQ@");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"1000.s", "1005.s", "1010.s"}));
  // The label in code page 866, its line end LF as the rest of the GNU as form.
  EXPECT_EQ(ReadFile(dir / "1005.s").rfind("T1005: /* \x86 */\n/* sampling period 125 us", 0), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "1005.s").rfind("T1005: /* \x86 */\n/* sampling period 100 us", 0), 0u);
}

TEST(Generator, UnchangedTablesAreLeftAlone) {
  TempDir dir;
  const std::string args = "--beg-freq 1480 --end-freq 1482 --keep-unchanged";
  ASSERT_EQ(RunGenerator(dir, args).status, 0);
  const struct stat before = StatOf(dir / "1481.asm");
  // One table changed by hand, one made read-only with its right bytes.
  const std::string good = ReadFile(dir / "1480.asm");
  WriteFile(dir / "1480.asm", "spoilt");
  chmod((dir / "1482.asm").c_str(), 0444);
  const RunResult run = RunGenerator(dir, args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, DoneLine);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), good);
  const struct stat after = StatOf(dir / "1481.asm");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // A read-only table with other bytes is still never replaced.
  chmod((dir / "1482.asm").c_str(), 0644);
  WriteFile(dir / "1482.asm", "old");
  chmod((dir / "1482.asm").c_str(), 0444);
  const RunResult refused = RunGenerator(dir, args);
  EXPECT_EQ(refused.status, 5);
  EXPECT_EQ(refused.console, "\r\nDeleting:\t1482.asm\r\nPermission denied\r\n" + OpenFailure("1482.asm"));
  EXPECT_EQ(ReadFile(dir / "1482.asm"), "old");
}

#define NotUtf8 "the label goes into tables in code page 866, which has no bytes "

TEST(Generator, RefusedArgumentsWriteNothing) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--step 0", "tonetab-generate: --step = \"0\" is refused: the step must be at least 1"},
      {"--format=asm", "tonetab-generate: --format = \"asm\" is refused: the format must be db, gas, c or bin"},
      {"--format c --label 'a b:'", "tonetab-generate: --label = \"a b:\" is refused: a C header takes a label"},
      {"--format c --label 'T@F@:' --freq-mark @F@ --end-freq 1480", nullptr},
      {"--label \"$(printf 'x\\377')\"", "tonetab-generate: --label = \"x\\xff\" is refused: the label goes into tables in code "
                           "page 866, which has no bytes \\xFF (not UTF-8)"},
      // Only well-formed UTF-8: no overlong form (an encoded NUL would cut
      // the label), no surrogate, nothing above U+10FFFF.
      {"--label \"$(printf 'tone_A\\300\\200B:')\"",
       "tonetab-generate: --label = \"tone_A\\xc0\\x80B:\" is refused: " NotUtf8 "\\xC0\\x80 (not UTF-8)"},
      {"--label \"$(printf 'X\\301\\277Y\\340\\200\\257')\"",
       "tonetab-generate: --label = \"X\\xc1\\xbfY\\xe0\\x80\\xaf\" is refused: " NotUtf8 "\\xC1\\xBF (not UTF-8)"},
      {"--label \"$(printf 'Y\\340\\200\\257')\"",
       "tonetab-generate: --label = \"Y\\xe0\\x80\\xaf\" is refused: " NotUtf8 "\\xE0\\x80\\xAF (not UTF-8)"},
      {"--label \"$(printf '\\360\\217\\277\\277')\"",
       "tonetab-generate: --label = \"\\xf0\\x8f\\xbf\\xbf\" is refused: " NotUtf8 "\\xF0\\x8F\\xBF\\xBF (not UTF-8)"},
      {"--label \"$(printf '\\355\\240\\200')\"",
       "tonetab-generate: --label = \"\\xed\\xa0\\x80\" is refused: " NotUtf8 "\\xED\\xA0\\x80 (not UTF-8)"},
      {"--label \"$(printf '\\355\\277\\277')\"",
       "tonetab-generate: --label = \"\\xed\\xbf\\xbf\" is refused: " NotUtf8 "\\xED\\xBF\\xBF (not UTF-8)"},
      {"--label \"$(printf '\\364\\220\\200\\200')\"",
       "tonetab-generate: --label = \"\\xf4\\x90\\x80\\x80\" is refused: " NotUtf8 "\\xF4\\x90\\x80\\x80 (not UTF-8)"},
      {"--label \"$(printf 'Z\\320!')\"",
       "tonetab-generate: --label = \"Z\\xd0!\" is refused: " NotUtf8 "\\xD0 (not UTF-8)"},
      // The first well-formed forms past those: decoded, then looked up.
      {"--label \"$(printf '\\340\\240\\200')\"",
       "tonetab-generate: --label = \"\\xe0\\xa0\\x80\" is refused: the label goes into tables in code page 866, "
       "which has no U+800"},
      {"--label \"$(printf '\\364\\217\\277\\277')\"",
       "tonetab-generate: --label = \"\\xf4\\x8f\\xbf\\xbf\" is refused: the label goes into tables in code page 866, "
       "which has no U+10FFFF"},
      {"--label \"$(printf 'F\\302\\240:')\"", nullptr},
      {"--freq-mark ''", "tonetab-generate: --freq-mark = \"\" is refused: the mark must not be empty"},
      {"--beg-freq", "tonetab-generate: no value after: --beg-freq"},
      {"extra", "tonetab-generate: unknown argument: extra"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult run = RunGenerator(dir, c.args);
    if (c.message == nullptr) {
      EXPECT_EQ(run.status, 0) << c.args << ": " << run.errors;
      continue;
    }
    EXPECT_EQ(run.status, 2) << c.args;
    std::string errors;
    for (const unsigned char c : run.errors) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      errors += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(escaped);
    }
    EXPECT_EQ(errors.rfind(c.message, 0), 0u) << c.args << ": " << run.errors;
    EXPECT_EQ(run.console, "") << c.args;
    EXPECT_TRUE(Names(dir.path()).empty()) << c.args;
  }
}

}  // namespace
