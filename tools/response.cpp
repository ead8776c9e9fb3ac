// tonetab-response: what a detector sees of a set of tables. For the set of
// the settings given (the same rules as the tool's; unset ones take the
// built-in defaults) it computes the response of every table to the input
// tones around the set (see src/response/Detector.h) and writes, in the
// current directory:
//   response.csv  one line per table and input frequency (table Hz, input Hz,
//                 mean, minimum, maximum over the input phases, the table's
//                 peak offset from its tone);
//   response.svg  the picture: curves, or for sets of more than 8 tables a
//                 heat map of table against input, and the marked table
//                 over the whole band;
// and a short summary on standard output, with each table's highest spur
// looked for from 0 to half the sampling rate (with --spurs inputs, or for
// sets of more than 1024 tables, within the inputs). How to read them:
// docs/response-figures.md. The options of real conditions (noise, a second
// tone, short tones, a receiver's limits; --help lists them,
// docs/response.md tells them) add the threshold and their figures to the
// summary, and detection.csv, detection-set.csv, twotone.csv or
// duration.csv.
//
// main reads the command line (Parse), checks every argument and settles
// what the run does (Check, which alone refuses), then does it: the
// responses and their figures (Respond), the files and the summary
// (WriteOut). An argument is one row of Options: its name, where its text
// goes, its place in the usage.
//
// Exit status: 0; 2 when an argument is refused (the reason on standard
// error, nothing written); 4 when the files were written but standard
// output failed; 5 when a file could not be written (the reason on standard
// error; the earlier file of that name is left as it was).

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "Limits.h"
#include "Run.h"
#include "SettingsCheck.h"
#include "mask/CreateMask.h"
#include "ResponseArgs.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "response/Conditions.h"
#include "response/InputRange.h"
#include "response/ResponseCsv.h"
#include "response/ResponseFile.h"
#include "response/ResponseSummary.h"
#include "response/ResponseSvg.h"
#include "response/Spurs.h"
#include "settings/Defaults.h"
#include "settings/Numbers.h"

namespace {

const char Program[] = "tonetab-response";

// What it holds of a set at most: every table, every response.
PackedTable tables[ResponseTablesMax];
LobeFigures lobes[ResponseTablesMax];
ResponsePoint points[ResponsePointsMax];
float toneMatrix[ResponsePairTablesMax * ResponsePairTablesMax];
long groups[ResponsePairTablesMax];
ResponsePoint band[SpurSteps + 1];  // the marked table over the whole band (SpurGrid)

// An input setting: its option, its text as given (or made from the set's
// default, and then named as such), its value.
struct InputSetting {
  const char* option;
  const char* text;
  char made[40];
  double value;
  const char* defaultName;
  const char* name() const { return text != made ? option : defaultName; }
};

// The command line as given: every argument's text (borrowed from argv), or
// its default.
struct Arguments {
  SweepTexts sweep = BuiltInSweepTexts;
  const char* phases = "64";
  const char* picture = "auto";
  const char* spurs = "band";
  const char* mark = nullptr;  // the middle table
  const char* scale = "db";
  const char* floor = "-40";
  InputSetting from{"--input-from", nullptr, {}, 0, "--input-from (the default, from the set)"};
  InputSetting to{"--input-to", nullptr, {}, 0, "--input-to (the default, from the set)"};
  InputSetting inputStep{"--input-step", nullptr, {}, 0, "--input-step (the default, from the set)"};
  ConditionTexts conditions;  // noise, a second tone, short tones, limits
  bool help = false;
  bool version = false;
};

Arguments args;

// A flag of --help: its names and what it does.
struct OptionHelp {
  const char* name;
  const char* what;
};

// The arguments, in the order of --help: name, where its text goes, what
// --help shows after the name, what it is, its default (nullptr: none to
// name). Parse takes them from here, and --help shows them from here.
struct Option {
  const char* name;
  const char** text;
  const char* value;
  const char* what;
  const char* byDefault;
};

ConditionTexts& Real() { return args.conditions; }

const Option Options[] = {
    {"--beg-freq", &args.sweep.begFreq, "N", "first table, Hz (the tool's rules)", defaults::BegFreq},
    {"--end-freq", &args.sweep.endFreq, "N", "last table, Hz", defaults::EndFreq},
    {"--step", &args.sweep.Step, "N", "between tables, Hz", defaults::Step},
    {"--diskret", &args.sweep.Diskret, "SECONDS", "sampling period", defaults::Diskret},
    {"--input-from", &args.from.text, "HZ", "first input", "the set's first tone - 3/(512 x Diskret)"},
    {"--input-to", &args.to.text, "HZ", "last input", "the set's last tone + 3/(512 x Diskret)"},
    {"--input-step", &args.inputStep.text, "HZ", "between inputs", "1, 2 or 5 x 10^n, 1000 inputs or more"},
    {"--phases", &args.phases, "N", "input phases, 1 to 64", "64"},
    {"--picture", &args.picture, "auto|curves|heatmap", "the picture's form", "auto: curves up to 8 tables"},
    {"--spurs", &args.spurs, "band|inputs", "where each table's highest spur is looked for", "band: 0 to fs/2"},
    {"--mark", &args.mark, "HZ", "the table drawn on its own", "the middle one"},
    {"--scale", &args.scale, "db|linear", "the picture's colours and curves", "db"},
    {"--floor", &args.floor, "DB", "the lowest level of the dB scale, -200 to -1", "-40"},
    {"--snr", &Real().snr, "DB|FROM:TO[:STEP]", "white noise, A^2/2 over its variance; alone: detection.csv",
     "none"},
    {"--detune", &Real().detune, "HZ[,HZ...]", "with --snr alone: each table's tone moved by HZ, up to 8", "none"},
    {"--pfa", &Real().pfa, "P", "false-alarm probability per decision for the threshold", "0.001"},
    {"--trials", &Real().trials, "N", "trials of every estimate, 100 to 100000", "10000"},
    {"--seed", &Real().seed, "N", "the noise generator's seed", "1"},
    {"--second-tone", &Real().secondTone, "HZ", "a second tone beside each table's own (twotone.csv)", "none"},
    {"--twist", &Real().twist, "DB|FROM:TO[:STEP]", "the second tone over the table's, dB", "0"},
    {"--duration", &Real().duration, "MS|FROM:TO[:STEP]", "the table's tone lasting MS (duration.csv)", "none"},
    {"--offset", &Real().offset, "FRACTION", "the comparator's level, a fraction of the tone's amplitude", "0"},
    {"--nominal", &Real().nominal, "HZ[,HZ...]", "the receiver's nominal tones: check its limits", "none"},
    {"--accept", &Real().accept, "PERCENT[,MS]", "tones to accept: within +-PERCENT lasting MS", "1.5,40"},
    {"--reject", &Real().reject, "PERCENT[,MS]", "tones to reject: beyond +-PERCENT or under MS", "3.5,23"},
};
constexpr std::size_t OptionCount = sizeof Options / sizeof Options[0];

// The flags, after the options in --help.
const OptionHelp Flags[] = {
    {"--help, -h", "print this and stop"},
    {"--version", "print the version and stop"},
};

int PrintHelp() {
  std::printf("usage: %s [OPTION VALUE | OPTION=VALUE]...\n"
              "What a detector sees of a set of tables: response.csv, response.svg and a summary; the options of\n"
              "real conditions (--snr to --reject) add the threshold and their own files.\n\n",
              Program);
  for (const Option& o : Options) {
    char left[40];
    std::snprintf(left, sizeof left, "%s %s", o.name, o.value);
    std::printf("  %-30s %s (default %s)\n", left, o.what, o.byDefault);
  }
  for (const OptionHelp& f : Flags) std::printf("  %-30s %s\n", f.name, f.what);
  std::printf("\nAn option given more than once takes its last value.\n"
              "Exit status: 0 done, 2 an argument refused (nothing written), 4 the files written but standard\n"
              "output not, 5 a file not written.\n");
  return StdoutFinished(Program);
}

int PrintVersion() {
  std::printf("%s %s\n", Program, defaults::Version);
  return StdoutFinished(Program);
}

int Refuse(const char* option, const char* value, const char* rule) {
  return RefuseArgument(Program, option, value, rule);
}

// What the run does, every argument checked.
struct Plan {
  SweepNumbers set;
  long tableCount = 0;
  int phases = 0;
  PictureForm form = PictureForm::Curves;
  InputGrid grid;
  bool spursOverBand = true;
  long marked = 0;
  ResponseLevels levels;
  Conditions conditions;
};

void MakeDefault(InputSetting& s, double value) {
  std::snprintf(s.made, sizeof s.made, "%.10g", value);
  s.text = s.made;
  s.value = value;
}

// Takes the command line into args; 0, or 2 after saying what is wrong.
int Parse(int argc, char** argv) {
  ValueOption values[OptionCount];
  for (std::size_t i = 0; i < OptionCount; ++i) values[i] = {Options[i].name, Options[i].text};
  const FlagOption flags[] = {{"--help", &args.help}, {"-h", &args.help}, {"--version", &args.version}};
  const char* at = nullptr;
  if (const char* wrong = TakeCommandLine(argc, argv, values, OptionCount, flags, sizeof flags / sizeof flags[0], &at))
    return BadCommandLine(Program, wrong, at, "(see tonetab-response --help)\n");
  return 0;
}

// The set, by the tool's own rules.
int CheckSet(Plan& plan) {
  const char *option = nullptr, *value = nullptr;
  char both[48];
  if (const char* rule = CheckSweepTexts(args.sweep, &plan.set, &option, &value, both))
    return Refuse(option, value, rule);
  if (plan.set.begFreq > plan.set.endFreq)
    return Refuse("--end-freq", args.sweep.endFreq,
                  "the set would hold no table: the last frequency is below --beg-freq");
  plan.tableCount = (plan.set.endFreq - plan.set.begFreq) / plan.set.Step + 1;
  return 0;
}

// The input phases, and where the spurs are looked for.
int CheckFigures(Plan& plan) {
  if (const char* rule = CheckPhases(args.phases, &plan.phases)) return Refuse("--phases", args.phases, rule);
  plan.spursOverBand = std::strcmp(args.spurs, "band") == 0;
  if (!plan.spursOverBand && std::strcmp(args.spurs, "inputs") != 0)
    return Refuse("--spurs", args.spurs, "spurs are looked for over the band (0 to half the sampling rate) or the inputs");
  // A set too large to search over the band is searched within the inputs.
  plan.spursOverBand = plan.spursOverBand && plan.tableCount <= SpurTablesMax;
  return 0;
}

// The picture: its form, the marked table, the scale.
int CheckPicture(Plan& plan) {
  plan.form = plan.tableCount <= CurvesTablesMax ? PictureForm::Curves : PictureForm::HeatMap;
  if (std::strcmp(args.picture, "curves") == 0) {
    plan.form = PictureForm::Curves;
  } else if (std::strcmp(args.picture, "heatmap") == 0) {
    plan.form = PictureForm::HeatMap;
  } else if (std::strcmp(args.picture, "auto") != 0) {
    return Refuse("--picture", args.picture, "the picture must be auto, curves or heatmap");
  }
  if (plan.form == PictureForm::Curves && plan.tableCount > CurvesTablesMax)
    return Refuse("--picture", args.picture,
                  "curves are drawn for at most 8 tables; a larger set takes the heat map");
  static_assert(CurvesTablesMax == 8, "the rule's text names the limit");

  plan.marked = plan.tableCount / 2;
  if (args.mark != nullptr) {
    const SweepNumbers& set = plan.set;
    unsigned long hz = 0;
    if (ParseWhole(args.mark, 65535, &hz) != Whole::Ok || hz < set.begFreq || hz > set.endFreq ||
        (hz - set.begFreq) % set.Step != 0)
      return Refuse("--mark", args.mark,
                    "the marked table must be one of the set's: --beg-freq + a whole number of --step, up to --end-freq");
    plan.marked = static_cast<long>((hz - set.begFreq) / set.Step);
  }
  if (std::strcmp(args.scale, "db") != 0 && std::strcmp(args.scale, "linear") != 0)
    return Refuse("--scale", args.scale, "the scale must be db or linear");
  plan.levels.decibels = std::strcmp(args.scale, "db") == 0;
  if (const char* rule = CheckFloor(args.floor, &plan.levels.floor)) return Refuse("--floor", args.floor, rule);
  return 0;
}

// The inputs: as given, or around the set, on whole multiples of the step.
int CheckInputs(Plan& plan) {
  InputSetting &from = args.from, &to = args.to, &inputStep = args.inputStep;
  const double Diskret = plan.set.Diskret;
  InputSetting* const inputs[] = {&from, &to, &inputStep};
  for (int k = 0; k < 3; ++k) {
    InputSetting& s = *inputs[k];
    if (s.text == nullptr) continue;
    const char* rule = k < 2 ? CheckInputFrequency(s.text, &s.value) : CheckInputStep(s.text, &s.value);
    if (rule) return Refuse(s.option, s.text, rule);
  }
  double aroundFrom = 0, aroundTo = 0;
  if ((from.text == nullptr || to.text == nullptr) &&
      !DefaultRange(plan.set.begFreq, plan.set.endFreq, Diskret, &aroundFrom, &aroundTo))
    return Refuse("--diskret", args.sweep.Diskret,
                  "the inputs around the set, 3/(512 x Diskret) Hz on either side, would be beyond any double: give "
                  "--input-from and --input-to");
  const bool fromSet = from.text == nullptr, toSet = to.text == nullptr;
  if (fromSet) MakeDefault(from, aroundFrom);
  if (toSet) MakeDefault(to, aroundTo);
  char why[200];
  if (!(to.value > from.value)) {
    std::snprintf(why, sizeof why, "the input range %s: it must end above its start, %s = \"%s\"",
                  to.value == from.value ? "is empty" : "is reversed", from.name(), from.text);
    return Refuse(to.name(), to.text, why);
  }
  if (inputStep.text == nullptr) MakeDefault(inputStep, DefaultStep(from.value, to.value, Diskret, ResponsePointsMax / plan.tableCount));
  if (fromSet) MakeDefault(from, StartOnStep(aroundFrom, inputStep.value));
  if (toSet) MakeDefault(to, EndOnStep(aroundTo, inputStep.value));
  if (inputStep.value > to.value - from.value) {
    std::snprintf(why, sizeof why, "the input step must not exceed the input range (%.10g Hz), or it holds one input",
                  to.value - from.value);
    return Refuse(inputStep.name(), inputStep.text, why);
  }
  double t[HalfSamples];
  SampleTimes(Diskret, t);
  if (!(to.value * t[HalfSamples - 1] < ResponseTurnsMax)) {
    std::snprintf(why, sizeof why,
                  "with --diskret = \"%s\" the input's phase at the last sample would reach %.3g turns; below 2^32 "
                  "(%.10g Hz at this period) it is computed to 2^-21 of a turn",
                  args.sweep.Diskret, to.value * t[HalfSamples - 1], ResponseTurnsMax / t[HalfSamples - 1]);
    return Refuse(to.name(), to.text, why);
  }
  const long inputCount = InputCount(from.value, to.value, inputStep.value, ResponsePointsMax / plan.tableCount);
  if (inputCount < 0) {
    const double inputs = std::floor((to.value - from.value) / inputStep.value + 1e-9) + 1;
    std::snprintf(why, sizeof why,
                  "%ld tables x %.15g inputs are %.15g responses, and at most %ld fit its memory (a coarser input "
                  "step, a narrower input range or a smaller set)",
                  plan.tableCount, inputs, inputs * static_cast<double>(plan.tableCount), ResponsePointsMax);
    return Refuse(inputStep.name(), inputStep.text, why);
  }
  plan.grid = InputGrid{from.value, inputStep.value, inputCount};
  return 0;
}

// Noise, a second tone, short tones, a receiver's limits.
int CheckRealConditions(Plan& plan) {
  const char *option = nullptr, *value = nullptr;
  if (const char* rule = CheckConditions(args.conditions, plan.tableCount, &plan.conditions, &option, &value))
    return Refuse(option, value, rule);
  return 0;
}

// Every argument checked; 0, or 2 after saying which is refused and why.
int Check(Plan& plan) {
  int status = CheckSet(plan);
  if (status == 0) status = CheckFigures(plan);
  if (status == 0) status = CheckPicture(plan);
  if (status == 0) status = CheckInputs(plan);
  if (status == 0) status = CheckRealConditions(plan);
  return status;
}

bool ConsoleTake(void*, const char* bytes, std::size_t n) {
  ConsolePut(bytes, n);
  return true;
}

// The responses of the set and their figures, into report.
void Respond(const Plan& plan, ResponseReport& report) {
  const SweepNumbers& set = plan.set;
  for (long i = 0; i < plan.tableCount; ++i) {
    ToneMask mask;
    CreateMask(static_cast<std::uint16_t>(set.begFreq + i * set.Step), set.Diskret, mask);
    PackTable(mask, tables[i]);
  }
  report.begFreq = set.begFreq;
  report.Step = set.Step;
  report.Diskret = set.Diskret;
  report.DiskretText = args.sweep.Diskret;
  report.tables = plan.tableCount;
  report.grid = plan.grid;
  report.phases = plan.phases;
  ResponseSweep(tables, plan.tableCount, set.Diskret, report.grid, plan.phases, points);
  report.points = points;
  for (long i = 0; i < plan.tableCount; ++i)
    FindLobes(TableFrequency(report, i), set.Diskret, report.grid, RowOf(report, i), lobes[i]);
  if (plan.spursOverBand) {
    FindSpurs(tables, plan.tableCount, set.begFreq, set.Step, set.Diskret, plan.phases, lobes, plan.marked, band);
  } else {
    SpursFromSideLobes(tables, plan.tableCount, set.begFreq, set.Step, set.Diskret, report.grid, lobes);
    ResponseSweep(&tables[plan.marked], 1, set.Diskret, SpurGrid(set.Diskret), plan.phases, band);
  }
  report.spursOverBand = plan.spursOverBand;
  report.lobes = lobes;
  report.figures = FiguresOfSet(lobes, plan.tableCount, set.begFreq, set.Step, report.grid);
  if (plan.tableCount <= ResponsePairTablesMax) {
    ToneMatrix(tables, plan.tableCount, set.begFreq, set.Step, set.Diskret, plan.phases, toneMatrix);
    report.apart = GroupTables(toneMatrix, plan.tableCount, groups);
    report.groups = groups;
  }
}

// The files and the summary of report; the exit status.
int WriteOut(const Plan& plan, const ResponseReport& report) {
  static HeatCells heatCells;
  const ResponsePicture picture{&report, plan.form, plan.marked, plan.levels, band, SpurGrid(plan.set.Diskret), &heatCells};
  if (!WriteWholeFileOrSay("response.csv", WriteResponseCsv, &report) ||
      !WriteWholeFileOrSay("response.svg", WriteResponseSvg, &picture))
    return EndRun(5);
  static TextSink console;
  console.take = ConsoleTake;
  WriteResponseSummary(console, report);
  SinkPrintf(console, "wrote response.csv (%ld rows) and response.svg (%s)\n", plan.tableCount * plan.grid.count,
             plan.form == PictureForm::Curves ? "curves" : "heat map");
  const SweepNumbers& set = plan.set;
  const ConditionSet conditionSet{tables, plan.tableCount, static_cast<double>(set.begFreq),
                                  static_cast<double>(set.Step), set.Diskret};
  static ConditionWork work;
  if (plan.conditions.any && !RunConditions(plan.conditions, conditionSet, console, work)) {
    SinkFlush(console);
    return EndRun(5);
  }
  SinkFlush(console);
  return EndRun(0);
}

}  // namespace

int main(int argc, char** argv) {
  static Plan plan;
  int status = Parse(argc, argv);
  if (status == 0 && args.help) return PrintHelp();
  if (status == 0 && args.version) return PrintVersion();
  if (status == 0) status = Check(plan);
  if (status != 0) return status;
  StartRun(Program, false, "\n");
  static ResponseReport report;
  Respond(plan, report);
  return WriteOut(plan, report);
}
