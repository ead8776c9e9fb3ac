// tonetab-generate: writes the tables of one sweep whose settings are given
// on the command line, for builds that need tables of several settings (a
// firmware's build through tonetab_add_tables, a Makefile). The settings keep
// the rules of the built-in ones; unset ones take the defaults that --help
// lists (src/settings/Defaults.h).
//
// Exit status: 0, 4 and 5 as for tonetab; 2 when an argument is refused
// (the reason on standard error, nothing written).

#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "GeneratorOptions.h"
#include "Limits.h"
#include "Run.h"
#include "SetIndex.h"
#include "SettingsCheck.h"
#include "Sweep.h"
#include "TableName.h"
#include "output/CreateFile.h"
#include "output/Formats.h"
#include "platform/Platform.h"
#include "settings/Defaults.h"
#include "settings/Numbers.h"

namespace {

// Turns the command line into one checked plan and then either lists the file names or writes the
// files. Parse collects the option texts, Check turns them into a Plan or refuses the first one
// that breaks a rule, and List or Generate reads that Plan without changing it. The checks build
// on each other: the format, count and label settled by CheckSweep are read by CheckPlacement and
// CheckSymbols, and CheckIndex runs last, on finished settings. The Plan holds pointers into the
// argument texts and into its own buffers, so both must outlive the run.
const char Program[] = "tonetab-generate";

using Arguments = GeneratorArguments;

// What --help says of each option, in its order.
struct OptionHelp {
  const char* name;
  const char* value;  // nullptr for a flag
  const char* what;
  const char* byDefault;  // nullptr: nothing to say
};
// Feeds PrintHelp alone; Parse takes its options from GeneratorOptionsOf, so an option added in
// one place must be added in the other too.
const OptionHelp Help[] = {
    {"--beg-freq", "N", "first frequency, Hz (0..65535)", defaults::BegFreq},
    {"--end-freq", "N", "last frequency, Hz, inclusive", defaults::EndFreq},
    {"--step", "N", "increment, Hz (at least 1)", defaults::Step},
    {"--diskret", "SECONDS", "sampling period, s (such as 0.0001, 1e-4)", defaults::Diskret},
    {"--start-path", "PREFIX", "put before every file name (a directory ends in /)", "\"\""},
    {"--label", "TEXT", "first line(s) of each table; \\n is a line end", defaults::Label},
    {"--freq-mark", "TEXT", "stands for the frequency in the label ('': none)", defaults::GeneratorFreqMark},
    {"--format", "db|gas|c|bin", "db (.asm), GNU as (.s), C (.h, .c), raw (.bin)",
     defaults::GeneratorFormat},
    {"--console-encoding", "cp866|utf-8", "the console texts' encoding", defaults::GeneratorConsoleEncoding},
    {"--durable", "on|off", "each table on stable storage before it is named", defaults::GeneratorDurable},
    {"--keep-unchanged", nullptr, "leave files that hold their table already alone", "off"},
    {"--c-attributes", "TEXT", "c: after each array's declarator, e.g. PROGMEM", "none"},
    {"--c-include", "HEADER", "c: included by every header, e.g. avr/pgmspace.h", "none"},
    {"--section", "NAME", "gas, c: the tables' section, e.g. .rodata.tones", "none"},
    {"--align", "N", "gas, c: the tables' alignment, a power of two to 4096", "1"},
    {"--global", "on|off", "gas: the symbols seen by other objects (on with --index)", "off"},
    {"--index", "SET", "also index.h (and index.c or index.s), names SET_...", "none"},
    {"--list", nullptr, "print the files a run would write, one a line; write none", nullptr},
    {"--quiet", nullptr, "print nothing but errors", nullptr},
    {"--help, -h", nullptr, "print this and stop", nullptr},
    {"--version", nullptr, "print the version and stop", nullptr},
};

int PrintHelp() {
  std::printf("usage: %s [OPTION VALUE | OPTION=VALUE]...\n"
              "Writes one-bit sine and cosine reference tables, one file per frequency.\n\n",
              Program);
  for (const OptionHelp& h : Help) {
    char left[40];
    // A flag has no value, so neither the space nor the value is printed. The longest entry,
    // "--console-encoding cp866|utf-8", is exactly the 30 characters the column below is padded
    // to; a longer one would push its description out of line.
    std::snprintf(left, sizeof left, "%s%s%s", h.name, h.value ? " " : "", h.value ? h.value : "");
    std::printf("  %-30s %s", left, h.what);
    if (h.byDefault != nullptr) std::printf(" (default %s)", h.byDefault);
    std::printf("\n");
  }
  std::printf("\nAn option given more than once takes its last value.\n"
              "Exit status: 0 done, 2 an argument refused (nothing written), 4 the report not written in full,\n"
              "5 a table not produced.\n");
  // The result becomes the exit status, so help that could not be printed in full does not pass
  // for success.
  return StdoutFinished(Program);
}

// Callers return this result straight away as their own, and Check and main take anything but 0 as
// a refusal.
int Refuse(const char* option, const char* value, const char* rule) {
  return RefuseArgument(Program, option, value, rule);
}

// Answers 0 with the arguments taken, or 2 after saying what is wrong.
int Parse(int argc, char** argv, Arguments* a) {
  // The option tables are built for this one Arguments object. Their lengths are taken with sizeof
  // below, which holds only while values and flags are arrays, not pointers.
  const GeneratorOptions o = GeneratorOptionsOf(a);
  const char* at = nullptr;
  const char* wrong = TakeCommandLine(argc, argv, o.values, sizeof o.values / sizeof o.values[0], o.flags,
                                      sizeof o.flags / sizeof o.flags[0], &at);
  if (wrong != nullptr) return BadCommandLine(Program, wrong, at, "(see tonetab-generate --help)\n");
  return 0;
}

// The run the arguments ask for, once checked.
struct Plan {
  // After the checks this points into label and cInclude below, and index points back at it. A
  // copied or moved Plan would still refer to the old one, so it is filled in place and passed by
  // pointer or reference.
  SweepSettings s;
  // A null name means no index was asked for; List and Generate both test it.
  SetIndex index = {nullptr, nullptr, nullptr};
  bool consoleUtf8 = false;
  // The full range 0..65535 with step 1 gives 65536 tables, one more than 16 bits can hold.
  unsigned long count = 0;
  char label[LabelMax + 1] = "";
  // Two bytes more than a name takes, for the brackets or quotes around the path.
  char cInclude[NameSize + 2] = "";
};

// The index files' text, as large as an index of every frequency needs.
constexpr std::size_t IndexTextSize = 4u << 20;
// Shared scratch: CheckIndex formats into it only to see that the text fits, and Generate fills it
// again for the header and then for the source. Each use overwrites the last, so a text must be
// written out before the next is formatted.
char indexText[IndexTextSize];

bool IsIdentifier(const char* s) {
  // The first byte is tested apart because digits are allowed only after it. This also refuses the
  // empty string, whose terminator is neither a letter nor an underscore.
  if (!((*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z') || *s == '_')) return false;
  for (; *s != 0; ++s) {
    if (!((*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z') || (*s >= '0' && *s <= '9') || *s == '_'))
      return false;
  }
  return true;
}

// Each byte of s among the letters, digits and those of extra.
bool OnlyOf(const char* s, const char* extra) {
  // An empty text passes, which --section relies on for "not given"; CheckCInclude rules out an
  // empty path before it calls this.
  for (; *s != 0; ++s) {
    const bool alnum = (*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z') || (*s >= '0' && *s <= '9');
    // strchr also finds the terminator of extra, so the loop has to stop before it asks about a
    // zero byte.
    if (!alnum && std::strchr(extra, *s) == nullptr) return false;
  }
  return true;
}

// The empty text passes and stands for no attributes.
const char* CheckCAttributes(const char* text) {
  if (std::strlen(text) > 256) return "the attributes must be at most 256 bytes";
  for (const char* p = text; *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c > 0x7E) return "the attributes must be printable ASCII on one line";
    // Looking one byte ahead stays within the string, since after the last character p[1] is the
    // terminator. A single / or * is accepted; only the pairs that open a comment are refused.
    if (std::strchr(";{}#", c) != nullptr || (c == '/' && (p[1] == '*' || p[1] == '/')))
      return "the attributes must not hold ; { } # /* or // (they go verbatim into a declaration)";
  }
  return nullptr;
}

// The header as an include names it: <HEADER> unless given in quotes or brackets.
const char* CheckCInclude(const char* text, char (&include)[NameSize + 2]) {
  const std::size_t n = std::strlen(text);
  // The two ends must match, and n >= 2 keeps a lone quote from counting as both. A mixed pair
  // such as "a.h> is treated as unquoted, and OnlyOf then refuses its quote character.
  const bool quoted = n >= 2 && ((text[0] == '"' && text[n - 1] == '"') || (text[0] == '<' && text[n - 1] == '>'));
  char path[NameSize];
  const std::size_t pathLen = quoted ? n - 2 : n;
  // Comes before the copy because it is what keeps memcpy and the terminator inside path. A bare
  // pair of quotes has n = 2, so its path length is 0 and it is refused here.
  if (pathLen == 0 || pathLen > NameMax) return "the header must be a path of 1 to 127 bytes";
  std::memcpy(path, quoted ? text + 1 : text, pathLen);
  path[pathLen] = 0;
  if (!OnlyOf(path, "_-./")) return "the header must be a plain path: letters, digits, _ - . / (in <> or \"\" if wanted)";
  // So avr/pgmspace.h becomes <avr/pgmspace.h>, while a header given in double quotes keeps them.
  std::snprintf(include, sizeof include, "%c%s%c", quoted ? text[0] : '<', path, quoted ? text[n - 1] : '>');
  return nullptr;
}

const char* CheckAlign(const char* text, unsigned* align) {
  unsigned long v = 0;
  const char* const rule = "the alignment must be a power of two from 1 to 4096";
  // A power of two has a single bit set, so v & (v - 1) clears it to 0: 4096 & 4095 is 0, but 24 &
  // 23 is 16. Zero would pass that test as well, hence its own.
  if (ParseWhole(text, 4096, &v) != Whole::Ok || v == 0 || (v & (v - 1)) != 0) return rule;
  *align = static_cast<unsigned>(v);
  return nullptr;
}

const char* OnOff(const char* text, bool* on) {
  // On a refusal *on keeps the value it had.
  if (std::strcmp(text, "on") != 0 && std::strcmp(text, "off") != 0) return "the value must be on or off";
  *on = std::strcmp(text, "on") == 0;
  return nullptr;
}

// Each check answers 0 with its part of the plan made, or 2 after refusing
// the first argument that breaks a rule.

// The frequencies, the form, the names and the label.
int CheckSweep(const Arguments& a, Plan* plan) {
  SweepSettings& s = plan->s;
  const char *option = nullptr, *value = nullptr, *rule = nullptr;
  char why[160], both[48];
  SweepNumbers numbers;
  if ((rule = CheckSweepTexts(a.sweep, &numbers, &option, &value, both))) return Refuse(option, value, rule);
  // Equal ends are allowed and give one table. The count below relies on this test, as its
  // subtraction would otherwise go below zero.
  if (numbers.begFreq > numbers.endFreq) {
    std::snprintf(why, sizeof why, "it is below --beg-freq = \"%s\": the set would hold no table", a.sweep.begFreq);
    return Refuse("--end-freq", a.sweep.endFreq, why);
  }
  s.begFreq = numbers.begFreq;
  s.endFreq = numbers.endFreq;
  s.Step = numbers.Step;
  s.Diskret = numbers.Diskret;
  // Both ends count, and a last frequency off the step is rounded down: 100 to 950 by 300 gives
  // 850 / 300 + 1 = 3 tables, at 100, 400 and 700.
  plan->count = (s.endFreq - s.begFreq) / s.Step + 1u;

  // Paired by position with formatOf; a new form needs an entry in both arrays and a higher loop
  // bound.
  const char* const formats[] = {"db", "gas", "c", "bin"};
  const TableFormat formatOf[] = {TableFormat::Db, TableFormat::Gas, TableFormat::C, TableFormat::Bin};
  bool formatKnown = false;
  for (int f = 0; f < 4; ++f) {
    if (std::strcmp(a.format, formats[f]) == 0) {
      s.tables.format = formatOf[f];
      formatKnown = true;
    }
  }
  if (!formatKnown) return Refuse("--format", a.format, "the format must be db, gas, c or bin");
  // Needs the format settled first, because the length of the extension counts towards the file
  // name. The last frequency is passed since it has the most digits.
  if ((rule = CheckStartPath(a.startPath, s.endFreq, std::strlen(TableExtension(s.tables.format)), why)))
    return Refuse("--start-path", a.startPath, rule);
  s.StartPath = a.startPath;
  // The checked label goes into the plan's own buffer, while refusals quote a.label, the text as
  // the user typed it.
  if ((rule = CheckLabel(a.label, plan->label, why))) return Refuse("--label", a.label, rule);
  s.LabelString = plan->label;
  // An empty text stores no mark; CheckSymbols tests the pointer, not the text, to see whether
  // there is one.
  if (*a.freqMark != 0) s.freqMark = a.freqMark;
  return 0;
}

// The placement options, each for the forms it applies to.
int CheckPlacement(const Arguments& a, Plan* plan) {
  TableStyle& t = plan->s.tables;
  const bool c = t.format == TableFormat::C, gas = t.format == TableFormat::Gas;
  const char* rule = nullptr;
  // The texts are checked before their scope, so a malformed value is refused for its own fault
  // even under a format that does not take the option.
  if ((rule = CheckCAttributes(a.cAttributes))) return Refuse("--c-attributes", a.cAttributes, rule);
  if (*a.cInclude != 0 && (rule = CheckCInclude(a.cInclude, plan->cInclude)))
    return Refuse("--c-include", a.cInclude, rule);
  if (std::strlen(a.section) > 64 || !OnlyOf(a.section, "_.$"))
    return Refuse("--section", a.section, "the section name must be at most 64 letters, digits, _ . $");
  if ((rule = CheckAlign(a.align, &t.align))) return Refuse("--align", a.align, rule);
  if ((rule = OnOff(a.global, &t.global))) return Refuse("--global", a.global, rule);
  if (*a.index != 0 && (std::strlen(a.index) > 64 || !IsIdentifier(a.index)))
    return Refuse("--index", a.index, "the set's name must be a C identifier of at most 64 bytes");
  // Whether --align and --global were given is judged by value: --align 1 or --global off asks for
  // nothing special and is accepted with every format.
  const struct {
    const char* option;
    const char* value;
    bool given, applies;
    const char* forms;
  } scope[] = {
      {"--c-attributes", a.cAttributes, *a.cAttributes != 0, c, "c"},
      {"--c-include", a.cInclude, *a.cInclude != 0, c, "c"},
      {"--section", a.section, *a.section != 0, c || gas, "gas and c"},
      {"--align", a.align, t.align != 1, c || gas, "gas and c"},
      {"--global", a.global, t.global, gas, "gas"},
  };
  for (const auto& o : scope) {
    if (o.given && !o.applies) {
      char why[64];
      std::snprintf(why, sizeof why, "it applies to --format %s only", o.forms);
      return Refuse(o.option, o.value, why);
    }
  }
  // These are borrowed pointers, not copies; the include is the bracketed form in the plan, which
  // stays empty when no header was given.
  t.cAttributes = a.cAttributes;
  t.cInclude = plan->cInclude;
  t.section = a.section;
  // An index's addresses reach the tables from another object.
  if (gas && *a.index != 0) t.global = true;
  return 0;
}

// The symbols the labels give, and the longest table (that of the highest
// frequency's label) within its buffer.
int CheckSymbols(const Arguments& a, Plan* plan) {
  const SweepSettings& s = plan->s;
  const TableStyle& t = s.tables;
  const bool c = t.format == TableFormat::C, gas = t.format == TableFormat::Gas;
  char longest[LabelMax + 1];
  // The highest frequency has the most digits, so if its label fits, the others do too.
  if (s.freqMark != nullptr && !LabelForFrequency(plan->label, s.freqMark, s.endFreq, longest, sizeof longest))
    return Refuse("--label", a.label, "with the frequency in place of the mark the label is over 1024 bytes");
  // A copy, so the trial label, period and header name set on it do not reach the real settings.
  TableStyle sample = t;
  sample.label = s.freqMark != nullptr ? longest : plan->label;
  sample.period = s.Diskret;
  char name[LabelMax + 1], text[TableSize];
  const bool symbol = CSymbolOfLabel(sample.label, name) != 0;
  if (c && !symbol)
    return Refuse("--label", a.label,
                  "a C header takes a label of the form NAME: (a C identifier and a colon), whose NAME is the "
                  "array's name");
  // With --index the refusal names that option, since CheckPlacement turned global on for its sake
  // and the user may not have given --global at all.
  if (gas && !symbol && t.global)
    return Refuse(*a.index != 0 ? "--index" : "--global", *a.index != 0 ? a.index : a.global,
                  "it takes a label of the form NAME: (a C identifier and a colon), whose NAME is the table's symbol");
  // Tables seen from other objects need names of their own.
  if ((c || t.global) && plan->count > 1 && (s.freqMark == nullptr || std::strstr(plan->label, s.freqMark) == nullptr))
    return Refuse("--label", a.label,
                  "every table of the set would have the same symbol: put the frequency mark (--freq-mark, "
                  "default @FREQ@) in the label");
  sample.cHeader = "65535.h";
  if (FormatHead(sample, text) == TableHeadFailed || (c && FormatCDeclaration(sample, text) == TableHeadFailed))
    return Refuse("--label", a.label, "a table with this label and these attributes would be over its buffer");
  return 0;
}

int CheckIndex(const Arguments& a, Plan* plan) {
  // Leaves index.name null, which is how the later steps know there is no index.
  if (*a.index == 0) return 0;
  // Keeps the address of the settings and the sampling period as typed, so it must follow the
  // checks that fill them in.
  plan->index = {a.index, &plan->s, a.sweep.Diskret};
  char header[NameSize], source[NameSize];
  if (!IndexHeaderName(plan->s, header) || !IndexSourceName(plan->s, source))
    return Refuse("--start-path", a.startPath, "the index's names would be over 127 bytes");
  // A trial run: the text is thrown away and only its fitting matters, so that an index too large
  // is refused before any table is written. An empty source name means this form has no index
  // source to try.
  if (FormatIndexHeader(plan->index, indexText, sizeof indexText) == 0 ||
      (*source != 0 && FormatIndexSource(plan->index, indexText, sizeof indexText) == 0))
    return Refuse("--index", a.index, "the set's index would be over 4 MiB");
  return 0;
}

int Check(const Arguments& a, Plan* plan) {
  // Stops at the first check that fails, so one run reports one refusal.
  if (CheckSweep(a, plan) != 0 || CheckPlacement(a, plan) != 0 || CheckSymbols(a, plan) != 0) return 2;
  const char* rule = CheckConsoleEncoding(a.console, &plan->consoleUtf8);
  if (rule != nullptr) return Refuse("--console-encoding", a.console, rule);
  TableStyle& t = plan->s.tables;
  t.keepUnchanged = a.keepUnchanged;
  t.quiet = a.quiet;
  if (OnOff(a.durable, &t.durable) != nullptr) return Refuse("--durable", a.durable, "durability is on or off");
  return CheckIndex(a, plan);
}

// The names the run writes, in its order, one a line.
int List(const Plan& plan) {
  const SweepSettings& s = plan.s;
  char fName[NameSize];
  // Counts tables rather than frequencies: a 16-bit frequency compared with a last one of 65535
  // would wrap to 0 and loop forever. Here the largest value, begFreq + (count - 1) * Step, is at
  // most endFreq, so the cast loses nothing.
  for (unsigned long i = 0; i < plan.count; ++i) {
    const auto Freq = static_cast<std::uint16_t>(s.begFreq + i * s.Step);
    // The C form has two files per table, and the header is named first.
    if (s.tables.format == TableFormat::C) {
      MakeTableName(fName, s.StartPath, Freq, CHeaderExtension);
      std::printf("%s\n", fName);
    }
    MakeTableName(fName, s.StartPath, Freq, TableExtension(s.tables.format));
    std::printf("%s\n", fName);
  }
  if (plan.index.name != nullptr) {
    IndexHeaderName(s, fName);
    std::printf("%s\n", fName);
    IndexSourceName(s, fName);
    if (*fName != 0) std::printf("%s\n", fName);
  }
  return StdoutFinished(Program);
}

// The tables, then the index, then "О.К.".
int Generate(const Plan& plan) {
  int status = SweepTables(plan.s);
  // The index is written only once the tables have succeeded, so a failed sweep does not leave a
  // new index naming tables it did not produce.
  if (status == 0 && plan.index.name != nullptr) {
    char name[NameSize];
    IndexHeaderName(plan.s, name);
    // The same plan and buffer size passed in CheckIndex, so the text is known to fit and len is
    // not tested for 0.
    std::size_t len = FormatIndexHeader(plan.index, indexText, sizeof indexText);
    if (!CreateTextFile(name, indexText, len, plan.s.tables)) status = 5;
    IndexSourceName(plan.s, name);
    // Skipped when the header failed, and also when the form has no index source.
    if (status == 0 && *name != 0) {
      len = FormatIndexSource(plan.index, indexText, sizeof indexText);
      if (!CreateTextFile(name, indexText, len, plan.s.tables)) status = 5;
    }
  }
  // FinishSweep is reached only when everything was written; a failure returns its own status
  // instead.
  return status != 0 ? status : FinishSweep(plan.s);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before Parse: it may replace argc and argv, and the arguments are taken from what it
  // leaves there.
  if (!ArgumentsInUtf8(&argc, &argv)) {
    std::fprintf(stderr, "%s: the command line is too long\n", Program);
    return 2;
  }
  static Arguments arguments;
  if (Parse(argc, argv, &arguments) != 0) return 2;
  // Help and version are answered before Check, so a setting that breaks a rule does not hide
  // them; a command line that Parse cannot take still does.
  if (arguments.help) return PrintHelp();
  if (arguments.version) {
    std::printf("%s %s\n", Program, defaults::Version);
    return StdoutFinished(Program);
  }
  // Static, like the arguments, so the pointers the plan holds into both stay valid through the
  // whole run and its buffers stay off the stack.
  static Plan plan;
  if (Check(arguments, &plan) != 0) return 2;
  // Placed after Check, so a list is printed only for settings a real run would accept, and before
  // Generate, so no file is written.
  if (arguments.list) return List(plan);
  // Has to wait for Check, which settles the console encoding.
  StartRun(Program, plan.consoleUtf8);
  return EndRun(Generate(plan));
}
