// The command line of tonetab-generate: what it is given (GeneratorArguments)
// and its options, each with where it puts what it takes. The program parses
// with these tables and the tests walk them.
#pragma once

#include "CommandLine.h"
#include "SettingsCheck.h"
#include "settings/Defaults.h"

// The command line as given; unset options keep the defaults --help lists.
struct GeneratorArguments {
  SweepTexts sweep = BuiltInSweepTexts;
  const char* startPath = defaults::StartPath;
  const char* label = defaults::Label;
  const char* freqMark = defaults::GeneratorFreqMark;
  const char* console = defaults::GeneratorConsoleEncoding;
  const char* format = defaults::GeneratorFormat;
  const char* durable = defaults::GeneratorDurable;
  const char* cAttributes = "";
  const char* cInclude = "";
  const char* section = "";
  const char* align = "1";
  const char* global = "off";
  const char* index = "";
  bool keepUnchanged = false, list = false, quiet = false, help = false, version = false;
};

// Every option: those with a value, then the flags.
struct GeneratorOptions {
  ValueOption values[16];
  FlagOption flags[6];
};

// The options that fill *a (borrowed for as long as they are used).
inline GeneratorOptions GeneratorOptionsOf(GeneratorArguments* a) {
  return {{{"--beg-freq", &a->sweep.begFreq},
           {"--end-freq", &a->sweep.endFreq},
           {"--step", &a->sweep.Step},
           {"--diskret", &a->sweep.Diskret},
           {"--start-path", &a->startPath},
           {"--label", &a->label},
           {"--freq-mark", &a->freqMark},
           {"--console-encoding", &a->console},
           {"--format", &a->format},
           {"--durable", &a->durable},
           {"--c-attributes", &a->cAttributes},
           {"--c-include", &a->cInclude},
           {"--section", &a->section},
           {"--align", &a->align},
           {"--global", &a->global},
           {"--index", &a->index}},
          {{"--keep-unchanged", &a->keepUnchanged},
           {"--list", &a->list},
           {"--quiet", &a->quiet},
           {"--help", &a->help},
           {"-h", &a->help},
           {"--version", &a->version}}};
}
