// tonetab-generate: writes the tables of one sweep whose settings are given
// on the command line, for builds that need tables of several settings (a
// firmware's build through tonetab_add_tables). The settings keep the rules
// of the built-in ones; unset ones take the built-in defaults.
//
//   tonetab-generate [--beg-freq N] [--end-freq N] [--step N] [--diskret TEXT]
//                    [--start-path TEXT] [--label TEXT] [--freq-mark TEXT]
//                    [--console-encoding cp866|utf-8] [--format db|gas|c|bin]
//                    [--keep-unchanged] [--durable on|off]
//
// (each --name value may also be given as --name=value)
// Exit status: 0, 4 and 5 as for tonetab; 2 when an argument is refused
// (the reason on standard error, nothing written).

#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "Limits.h"
#include "Run.h"
#include "SettingsCheck.h"
#include "Sweep.h"
#include "output/Formats.h"
#include "output/Platform.h"

namespace {

const char Usage[] =
    "usage: tonetab-generate [--beg-freq N] [--end-freq N] [--step N] [--diskret SECONDS]\n"
    "                        [--start-path PREFIX] [--label TEXT] [--freq-mark TEXT]\n"
    "                        [--console-encoding cp866|utf-8] [--format db|gas|c|bin] [--keep-unchanged]\n"
    "                        [--durable on|off]\n";

int Refuse(const char* option, const char* value, const char* rule) {
  return RefuseArgument("tonetab-generate", option, value, rule);
}

}  // namespace

int main(int argc, char** argv) {
  // The built-in defaults.
  SweepTexts sweep = BuiltInSweepTexts;
  const char* startPath = "";
  const char* labelText = "F_1477:\\n";
  const char* freqMark = nullptr;
  const char* consoleText = "cp866";
  const char* formatText = "db";
  const char* durableText = "on";
  bool keepUnchanged = false;
  if (!ArgumentsInUtf8(&argc, &argv)) {
    std::fprintf(stderr, "tonetab-generate: the command line is too long\n");
    return 2;
  }

  const ValueOption options[] = {
      {"--beg-freq", &sweep.begFreq}, {"--end-freq", &sweep.endFreq},     {"--step", &sweep.Step},
      {"--diskret", &sweep.Diskret},  {"--start-path", &startPath},       {"--label", &labelText},
      {"--freq-mark", &freqMark},     {"--console-encoding", &consoleText}, {"--format", &formatText},
      {"--durable", &durableText},
  };
  const FlagOption flags[] = {{"--keep-unchanged", &keepUnchanged}};
  const char* at = nullptr;
  if (const char* wrong = TakeCommandLine(argc, argv, options, sizeof options / sizeof options[0], flags, 1, &at))
    return BadCommandLine("tonetab-generate", wrong, at, Usage);

  SweepSettings s;
  SweepNumbers numbers;
  const char *option = nullptr, *value = nullptr;
  char both[48];
  const char* rule = CheckSweepTexts(sweep, &numbers, &option, &value, both);
  if (rule) return Refuse(option, value, rule);
  s.begFreq = numbers.begFreq;
  s.endFreq = numbers.endFreq;
  s.Step = numbers.Step;
  s.Diskret = numbers.Diskret;

  const char* const formats[] = {"db", "gas", "c", "bin"};
  const TableFormat formatOf[] = {TableFormat::Db, TableFormat::Gas, TableFormat::C, TableFormat::Bin};
  bool formatKnown = false;
  for (int f = 0; f < 4; ++f) {
    if (std::strcmp(formatText, formats[f]) == 0) {
      s.format = formatOf[f];
      formatKnown = true;
    }
  }
  if (!formatKnown) return Refuse("--format", formatText, "the format must be db, gas, c or bin");

  char why[160];
  if ((rule = CheckStartPath(startPath, s.endFreq, std::strlen(TableExtension(s.format)), why)))
    return Refuse("--start-path", startPath, rule);
  s.StartPath = startPath;

  static char label[LabelMax + 1];
  if ((rule = CheckLabel(labelText, label, why))) return Refuse("--label", labelText, rule);
  s.LabelString = label;
  if (freqMark != nullptr) {
    if (*freqMark == 0) return Refuse("--freq-mark", freqMark, "the mark must not be empty");
    s.freqMark = freqMark;
  }
  // The label of the highest frequency is the longest.
  char longest[LabelMax + 1];
  if (freqMark != nullptr && !LabelForFrequency(label, freqMark, s.endFreq, longest, sizeof longest))
    return Refuse("--label", labelText, "with the frequency in place of the mark the label is over 1024 bytes");
  if (s.format == TableFormat::C) {
    char name[LabelMax + 1];
    const char* sample = freqMark != nullptr ? longest : label;
    if (CSymbolOfLabel(sample, name) == 0)
      return Refuse("--label", labelText,
                    "a C header takes a label of the form NAME: (a C identifier and a colon), whose NAME is the "
                    "array's name");
  }

  bool consoleUtf8 = false;
  if ((rule = CheckConsoleEncoding(consoleText, &consoleUtf8)))
    return Refuse("--console-encoding", consoleText, rule);
  s.keepUnchanged = keepUnchanged;
  if (std::strcmp(durableText, "on") != 0 && std::strcmp(durableText, "off") != 0)
    return Refuse("--durable", durableText, "durability is on or off");
  s.durable = std::strcmp(durableText, "on") == 0;

  StartRun(consoleUtf8);
  return EndRun(Sweep(s));
}
