// tonetab-generate run in a temporary directory: the tool's own tables from
// the defaults, any set from its arguments, tables left alone when their
// bytes are already there, the command line a Makefile expects.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "GeneratorOptions.h"
#include "TestSupport.h"

namespace {

// The names follow the default form's extension, so 1480 gives "1480.asm"; tests of other forms
// spell their names out.
std::string Name(unsigned f) { return std::to_string(f) + ".asm"; }

// The arguments go as one string that a shell reads: the cases below count on its quotes and on
// $(printf ...) to pass bytes that no plain literal could hold.
RunResult RunGenerator(const TempDir& dir, const std::string& args) {
  return RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "", args);
}

// The word struct has to stay, since the function stat hides the type of the same name. The result
// of the call is not checked; the structure is zeroed first so that it is never read
// uninitialised.
struct stat StatOf(const fs::path& p) {
  struct stat st = {};
  stat(p.c_str(), &st);
  return st;
}

// Each program gets a directory of its own, so neither finds the other's tables there. The runs
// are then compared by console output, by the set of file names and byte by byte.
TEST(Generator, DefaultsAreTheToolsOwnSweep) {
  TempDir tool, generator;
  const RunResult byTool = RunTool(tool.path(), TONETAB_EXE);
  // (The generator's console is UTF-8 unless asked.)
  const RunResult byGenerator =
      RunTool(generator.path(), TONETAB_GENERATOR_EXE, "", "", "--console-encoding cp866");
  // GTEST_SKIP leaves the test here, before any comparison: with other settings the tool's sweep
  // is not the one the generator has by default, and a difference would say nothing.
  if (!DefaultSweep()) GTEST_SKIP() << "the tool was built with other settings";
  EXPECT_EQ(byGenerator.status, 0);
  EXPECT_EQ(byGenerator.console, byTool.console);
  // The names are asserted first, so that a missing or extra table ends the test here and does not
  // show up as a byte difference in the loop.
  ASSERT_EQ(Names(generator.path()), Names(tool.path()));
  // Both ends belong to the sweep, which makes 1550 - 1480 + 1 = 71 tables.
  for (unsigned f = 1480; f <= 1550; ++f) EXPECT_EQ(ReadFile(generator / Name(f)), ReadFile(tool / Name(f))) << f;
}

TEST(Generator, EachTableItsOwnLabel) {
  TempDir dir;
  // The doubled backslash leaves a backslash and an n in the argument, and the single quotes keep
  // the shell from touching them; turning the pair into a line end is the generator's work.
  const RunResult run = RunGenerator(dir, "--beg-freq 1000 --end-freq 1010 --step 5 --format gas"
                                         " --label 'T@FREQ@: /* Ж */\\n'");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The end frequency is included when the step lands on it: 1000, 1005, 1010.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"1000.s", "1005.s", "1010.s"}));
  // The label in code page 866, its line end LF as the rest of the GNU as form.
  EXPECT_EQ(ReadFile(dir / "1005.s").rfind("T1005: /* \x86 */\n/* sampling period 125 us", 0), std::string::npos);
  // rfind with position 0 tries the start of the text only, so 0 means "begins with". The 100 us
  // come from the default sampling period of 0.0001 s, as no --diskret is given.
  EXPECT_EQ(ReadFile(dir / "1005.s").rfind("T1005: /* \x86 */\n/* sampling period 100 us", 0), 0u);
}

TEST(Generator, UnchangedTablesAreLeftAlone) {
  TempDir dir;
  // The console is asked for in code page 866 because the expected DoneLine is compared byte for
  // byte; left alone, the generator writes UTF-8.
  const std::string args = "--beg-freq 1480 --end-freq 1482 --keep-unchanged --console-encoding cp866";
  ASSERT_EQ(RunGenerator(dir, args).status, 0);
  // Taken between the two runs: 1481.asm is the table nobody touches, so whatever differs
  // afterwards was done by the second run.
  const struct stat before = StatOf(dir / "1481.asm");
  // One table changed by hand, one made read-only with its right bytes.
  const std::string good = ReadFile(dir / "1480.asm");
  WriteFile(dir / "1480.asm", "spoilt");
  // With its right bytes in place, the read-only table must not make the run fail, which shows
  // that the bytes are compared before any attempt to replace the file.
  chmod((dir / "1482.asm").c_str(), 0444);
  const RunResult run = RunGenerator(dir, args);
  EXPECT_EQ(run.status, 0);
  // The closing line stands alone even though 1480.asm was replaced: neither a kept table nor one
  // replaced without trouble is reported.
  EXPECT_EQ(run.console, DoneLine);
  EXPECT_EQ(ReadFile(dir / "1480.asm"), good);
  const struct stat after = StatOf(dir / "1481.asm");
  // The inode would change if the table were replaced by a new file, the modification time if it
  // were written again in place. Nanoseconds are compared too, since both runs may fall within one
  // second.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // A read-only table with other bytes is still never replaced.
  chmod((dir / "1482.asm").c_str(), 0644);
  // Write permission had to be given back for this write and is taken away again before the run.
  WriteFile(dir / "1482.asm", "old");
  chmod((dir / "1482.asm").c_str(), 0444);
  const RunResult refused = RunGenerator(dir, args);
  EXPECT_EQ(refused.status, 5);
  // The report names 1482.asm alone: the two tables before it already hold their right bytes and
  // are passed over in silence.
  EXPECT_EQ(refused.console, "\r\nDeleting:\t1482.asm\r\nPermission denied\r\n" + OpenFailure("1482.asm"));
  EXPECT_EQ(ReadFile(dir / "1482.asm"), "old");
}

// A macro and not a constant, because adjacent string literals are joined at compile time and the
// cases put it in the middle of a message.
#define NotUtf8 "the label goes into tables in code page 866, which has no bytes "

// A refusal has to come before any work: status 2, the message on standard error, nothing on
// standard output and an empty directory. Accepted arguments stand among the refused ones, close
// to them in form, so that a check grown too strict fails as well.
TEST(Generator, RefusedArgumentsWriteNothing) {
  const struct {
    const char* args;
    // The start of the error text, which may go on after it; nullptr marks arguments that must be
    // accepted.
    const char* message;
  } cases[] = {
      {"--step 0", "tonetab-generate: --step = \"0\" is refused: the step must be at least 1"},
      {"--format=asm", "tonetab-generate: --format = \"asm\" is refused: the format must be db, gas, c or bin"},
      {"--format c --label 'a b:'", "tonetab-generate: --label = \"a b:\" is refused: a C header takes a label"},
      {"--format c --label 'T@F@:' --freq-mark @F@ --end-freq 1480", nullptr},
      {"--label \"$(printf 'x\\377')\"", "tonetab-generate: --label = \"x\\xff\" is refused: the label goes into tables in code "
                           "page 866, which has no bytes \\xFF (not UTF-8)"},
      {"--freq-mark '' --end-freq 1480", nullptr},
      {"--beg-freq 2000 --end-freq 1000",
       "tonetab-generate: --end-freq = \"1000\" is refused: it is below --beg-freq = \"2000\": the set would hold no "
       "table"},
      {"--list --step 0", "tonetab-generate: --step = \"0\" is refused"},
      // The placement options, each for its forms only.
      {"--c-attributes PROGMEM", "tonetab-generate: --c-attributes = \"PROGMEM\" is refused: it applies to --format c only"},
      {"--c-include x.h --format gas", "tonetab-generate: --c-include = \"x.h\" is refused: it applies to --format c"},
      {"--section .t", "tonetab-generate: --section = \".t\" is refused: it applies to --format gas and c only"},
      {"--align 4 --format bin", "tonetab-generate: --align = \"4\" is refused: it applies to --format gas and c"},
      {"--global on --format c --label 'T@FREQ@:'", "tonetab-generate: --global = \"on\" is refused: it applies to --format gas"},
      {"--format c --label 'T@FREQ@:' --c-attributes 'a;b'", "tonetab-generate: --c-attributes = \"a;b\" is refused: the attributes must not hold ;"},
      {"--format c --label 'T@FREQ@:' --c-attributes '{'", "tonetab-generate: --c-attributes = \"{\" is refused"},
      {"--format c --label 'T@FREQ@:' --c-attributes 'x /* y'", "tonetab-generate: --c-attributes = \"x /* y\" is refused"},
      {"--format c --label 'T@FREQ@:' --c-attributes '#x'", "tonetab-generate: --c-attributes = \"#x\" is refused"},
      {"--format c --label 'T@FREQ@:' --c-attributes \"$(printf 'a\\tb')\"", "tonetab-generate: --c-attributes = \"a\tb\" is refused: the attributes must be printable"},
      {"--format c --label 'T@FREQ@:' --c-include 'a b.h'", "tonetab-generate: --c-include = \"a b.h\" is refused: the header must be a plain path"},
      {"--format c --label 'T@FREQ@:' --c-include '<x.h'", "tonetab-generate: --c-include = \"<x.h\" is refused"},
      {"--format c --label 'T@FREQ@:' --c-include '\"x.h\"' --c-attributes PROGMEM --section .progmem.data --align 2 --end-freq 1481", nullptr},
      {"--format gas --section 'a b'", "tonetab-generate: --section = \"a b\" is refused: the section name must be"},
      {"--format gas --section .aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "tonetab-generate: --section = \".aaa"},
      {"--format gas --align 3", "tonetab-generate: --align = \"3\" is refused: the alignment must be a power of two"},
      {"--format gas --align 8192", "tonetab-generate: --align = \"8192\" is refused: the alignment must be"},
      {"--format gas --align 0", "tonetab-generate: --align = \"0\" is refused"},
      {"--format gas --global yes", "tonetab-generate: --global = \"yes\" is refused: the value must be on or off"},
      {"--index 9x", "tonetab-generate: --index = \"9x\" is refused: the set's name must be a C identifier"},
      {"--index a-b", "tonetab-generate: --index = \"a-b\" is refused"},
      // Tables other objects see must have symbols of their own.
      {"--format c --label 'T:'", "tonetab-generate: --label = \"T:\" is refused: every table of the set would have the same symbol"},
      {"--format gas --global on --label 'T:\\n'", "tonetab-generate: --label = \"T:\\n\" is refused: every table"},
      {"--format gas --index s --label '; x\\nT@FREQ@:'", "tonetab-generate: --index = \"s\" is refused: it takes a label of the form NAME:"},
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
      {"--beg-freq", "tonetab-generate: no value after: --beg-freq"},
      {"extra", "tonetab-generate: unknown argument: extra"},
  };
  // A new directory for each case, so that a file left by an accepted one cannot spoil the check
  // for emptiness in the next.
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult run = RunGenerator(dir, c.args);
    // For accepted arguments only the status counts; what they write is left to other tests.
    if (c.message == nullptr) {
      EXPECT_EQ(run.status, 0) << c.args << ": " << run.errors;
      continue;
    }
    EXPECT_EQ(run.status, 2) << c.args;
    std::string errors;
    // This c hides the case of the same name until the loop ends. It is unsigned because a
    // negative char would be widened with its sign, and %02x would then print more than two
    // digits.
    for (const unsigned char c : run.errors) {
      // Room for a backslash, an x, two digits and the closing zero: byte 0xFF becomes \xff.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      // Bytes below 0x80 stay as they are, a tab included, so the expected messages can be written
      // in plain ASCII. The escapes made here have lower-case digits; the upper-case ones in the
      // messages are the generator's own text.
      errors += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(escaped);
    }
    EXPECT_EQ(errors.rfind(c.message, 0), 0u) << c.args << ": " << run.errors;
    EXPECT_EQ(run.console, "") << c.args;
    EXPECT_TRUE(Names(dir.path()).empty()) << c.args;
  }
}

// UTF-8 "О.К." with CR LF, and the report of a name found free.
const std::string DoneUtf8 = "\xD0\x9E.\xD0\x9A.\r\n";
// One such report is expected for each table whose name was free; the closing line follows after
// the last.
std::string FreeUtf8(const std::string& name) {
  return "\r\nDeleting:\t" + name + "\r\nFile not found or no such file or directory\r\n";
}

// These are runs that must succeed. Output and files are compared whole, not by their beginnings,
// because a Makefile may take the output of --list as its list of targets.
TEST(Generator, CommandLineAsABuildExpects) {
  const struct {
    const char* what;
    const char* args;
    std::string console;              // all of standard output ("" where help is the test)
    std::set<std::string> files;      // what the run leaves in its directory
  } cases[] = {
      {"version", "--version", "tonetab-generate " TONETAB_VERSION "\n", {}},
      {"list: the tables, then the index, nothing written",
       "--list --beg-freq 1000 --end-freq 1010 --step 5 --format c --label T@FREQ@: --index s --start-path t_",
       "t_1000.h\nt_1000.c\nt_1005.h\nt_1005.c\nt_1010.h\nt_1010.c\nt_index.h\nt_index.c\n",
       {}},
      {"list of a gas set", "--list --beg-freq 7 --end-freq 8 --format gas --label T@FREQ@: --index s",
       "7.s\n8.s\nindex.h\nindex.s\n", {}},
      {"quiet: nothing but errors", "--quiet --beg-freq 1000 --end-freq 1001", "", {"1000.asm", "1001.asm"}},
      {"a UTF-8 console by default", "--beg-freq 1000 --end-freq 1000", FreeUtf8("1000.asm") + DoneUtf8,
       {"1000.asm"}},
      {"an index in every form", "--quiet --beg-freq 1000 --end-freq 1000 --format bin --index s", "",
       {"1000.bin", "index.h"}},
      {"C: a header and a definition per table", "--quiet --end-freq 1481 --format c --label T@FREQ@: --index s", "",
       {"1480.h", "1480.c", "1481.h", "1481.c", "index.h", "index.c"}},
  };
  for (const auto& c : cases) {
    // Adds the case's description to every failure below, since the expectations themselves do not
    // name it.
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunGenerator(dir, c.args);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.console, c.console);
    // The set must match exactly, so a temporary file left behind fails the case just as a missing
    // table does.
    EXPECT_EQ(Names(dir.path()), c.files);
  }
}

// The option lines of a --help text ("  --name VALUE   what it does"; "  --a, -b"
// for two names of one flag), by name: whether the line gives a value, and
// the line.
struct HelpLine {
  // True if a value word follows the name, as in "--step N"; false for a flag.
  bool value;
  std::string line;
};
// Works on the first line of each option only. In "  --step N   what it does" the search for two
// spaces starts after the indent and stops behind N, leaving "--step N"; a line without such a gap
// is taken to its end. A name listed twice keeps its later line.
std::map<std::string, HelpLine> HelpOptions(const std::string& help) {
  std::map<std::string, HelpLine> options;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    // Continuation lines are indented further, so their third character is a space and they are
    // passed over.
    if (line.rfind("  -", 0) != 0) continue;
    // The names and the value stand before the first run of two spaces.
    std::string left = line.substr(2, line.find("  ", 2) - 2);
    for (std::size_t from = 0; from <= left.size();) {
      // Without the min, a last name with no comma after it would give npos, and npos + 2 wraps
      // round to 1, so the loop would never end. For "--help, -h", 10 characters long, from goes
      // 0, 8, 12 and stops.
      const std::size_t comma = std::min(left.find(", ", from), left.size());
      const std::string entry = left.substr(from, comma - from);
      const std::size_t space = entry.find(' ');
      // With no space in the entry, space is npos and substr takes the whole entry as the name.
      options[entry.substr(0, space)] = {space != std::string::npos, line};
      from = comma + 2;
    }
  }
  return options;
}

// --help lists every option the parser takes, each with a value word where it
// takes one, and nothing the parser does not take.
TEST(Generator, HelpSaysEveryOptionAndItsDefault) {
  // No command line is parsed into these arguments; they are needed to build the option table, of
  // which only the names are read.
  GeneratorArguments arguments;
  const GeneratorOptions parser = GeneratorOptionsOf(&arguments);
  std::set<std::string> taken;
  for (const ValueOption& o : parser.values) {
    ASSERT_NE(o.name, nullptr);  // every entry of the table filled
    taken.insert(o.name);
  }
  for (const FlagOption& o : parser.flags) {
    // An assertion that ends the test, since making a std::string from a null pointer is
    // undefined.
    ASSERT_NE(o.name, nullptr);
    taken.insert(o.name);
  }
  // The defaults as the tool and the generator have them.
  const struct {
    const char* option;
    // As the help prints it: the label's default ends in a backslash and an n, not in a line end.
    const char* byDefault;
  } stated[] = {
      {"--beg-freq", "1480"},  {"--end-freq", "1550"},        {"--step", "1"},        {"--diskret", "0.0001"},
      {"--label", "F_1477:\\n"}, {"--freq-mark", "@FREQ@"}, {"--console-encoding", "utf-8"}, {"--durable", "off"},
  };
  for (const char* ask : {"--help", "-h"}) {
    SCOPED_TRACE(ask);
    TempDir dir;
    const RunResult run = RunGenerator(dir, ask);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Names(dir.path()).empty());
    const std::map<std::string, HelpLine> help = HelpOptions(run.console);
    // These two loops go from the parser to the help text, the one after them goes back; together
    // they require the same set of names on both sides.
    for (const ValueOption& o : parser.values) {
      const auto line = help.find(o.name);
      EXPECT_TRUE(line != help.end() && line->second.value) << o.name << ": not listed with its value";
    }
    for (const FlagOption& o : parser.flags) {
      const auto line = help.find(o.name);
      EXPECT_TRUE(line != help.end() && !line->second.value) << o.name << ": not listed as a flag";
    }
    for (const auto& listed : help) EXPECT_EQ(taken.count(listed.first), 1u) << listed.first << ": not an option";
    for (const auto& d : stated) {
      const auto line = help.find(d.option);
      // Has to end the test on failure, because the next statement reads through the iterator.
      ASSERT_TRUE(line != help.end()) << d.option;
      // The closing bracket is part of the search, so that "(default 1" for --step is not
      // satisfied by a text such as "(default 1480)". Only the option's first line is searched, so
      // the default has to stand there.
      EXPECT_NE(line->second.line.find(std::string("(default ") + d.byDefault + ")"), std::string::npos)
          << line->second.line;
    }
  }
}

// The mark is replaced without being asked for, an empty mark turns replacement off and leaves
// @FREQ@ in the table, and a mark may be a single character. The \n of the label becomes CR LF in
// the .asm form.
TEST(Generator, LabelMarkedByDefault) {
  const struct {
    const char* args;
    const char* name;
    std::string start;
  } cases[] = {
      {"--label 'T@FREQ@:\\n'", "1001.asm", "T1001:\r\n"},
      {"--label 'T@FREQ@:\\n' --freq-mark ''", "1001.asm", "T@FREQ@:\r\n"},
      {"--label 'T%:\\n' --freq-mark %", "1001.asm", "T1001:\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Two tables are made and the second is read, so a label filled in with the first frequency
    // for the whole set would be noticed.
    ASSERT_EQ(RunGenerator(dir, std::string("--quiet --beg-freq 1000 --end-freq 1001 ") + c.args).status, 0);
    EXPECT_EQ(ReadFile(dir / c.name).rfind(c.start, 0), 0u) << c.args;
  }
}

}  // namespace
