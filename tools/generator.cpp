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
// Exit status: 0, 4 and 5 as for tonetab; 2 when an argument is refused
// (the reason on standard error, nothing written).

#include <cstdio>
#include <cstring>

#include "Limits.h"
#include "Run.h"
#include "SettingsCheck.h"
#include "Sweep.h"
#include "output/Formats.h"

namespace {

const char Usage[] =
    "usage: tonetab-generate [--beg-freq N] [--end-freq N] [--step N] [--diskret SECONDS]\n"
    "                        [--start-path PREFIX] [--label TEXT] [--freq-mark TEXT]\n"
    "                        [--console-encoding cp866|utf-8] [--format db|gas|c|bin] [--keep-unchanged]\n"
    "                        [--durable on|off]\n";

int Refuse(const char* option, const char* value, const char* rule) {
  std::fprintf(stderr, "tonetab-generate: %s = \"%s\" is refused: %s\n", option, value, rule);
  return 2;
}

int BadUsage(const char* what, const char* arg) {
  std::fprintf(stderr, "tonetab-generate: %s: %s\n%s", what, arg, Usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The built-in defaults.
  const char* begText = "1480";
  const char* endText = "1550";
  const char* stepText = "1";
  const char* periodText = "0.0001";
  const char* startPath = "";
  const char* labelText = "F_1477:\\n";
  const char* freqMark = nullptr;
  const char* consoleText = "cp866";
  const char* formatText = "db";
  const char* durableText = "on";
  bool keepUnchanged = false;

  struct Option {
    const char* name;
    const char** value;
  };
  const Option options[] = {
      {"--beg-freq", &begText},   {"--end-freq", &endText}, {"--step", &stepText},
      {"--diskret", &periodText}, {"--start-path", &startPath}, {"--label", &labelText},
      {"--freq-mark", &freqMark}, {"--console-encoding", &consoleText}, {"--format", &formatText},
      {"--durable", &durableText},
  };
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep-unchanged") == 0) {
      keepUnchanged = true;
      continue;
    }
    const Option* found = nullptr;
    for (const Option& o : options) {
      if (std::strcmp(argv[i], o.name) == 0) found = &o;
    }
    if (found == nullptr) return BadUsage("unknown argument", argv[i]);
    if (i + 1 >= argc) return BadUsage("no value after", argv[i]);
    *found->value = argv[++i];
  }

  SweepSettings s;
  const char* rule = nullptr;
  if ((rule = CheckFrequency(begText, &s.begFreq))) return Refuse("--beg-freq", begText, rule);
  if ((rule = CheckFrequency(endText, &s.endFreq))) return Refuse("--end-freq", endText, rule);
  if ((rule = CheckFrequency(stepText, &s.Step)) || (rule = CheckStep(s.Step))) return Refuse("--step", stepText, rule);
  if ((rule = CheckSweepEnd(s.endFreq, s.Step))) {
    char both[48];
    std::snprintf(both, sizeof both, "%s + %s", endText, stepText);
    return Refuse("--end-freq + --step", both, rule);
  }
  if ((rule = CheckPeriod(periodText, &s.Diskret))) return Refuse("--diskret", periodText, rule);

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
