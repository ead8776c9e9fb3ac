// tonetab-response: what a detector sees of a set of tables. For the set of
// the settings given (the same rules as the tool's; unset ones take the
// built-in defaults) it computes the response of every table to the input
// tones around the set (see src/response/Detector.h) and writes, in the
// current directory:
//   response.csv  one line per table and input frequency (table Hz, input Hz,
//                 mean, minimum, maximum over the input phases);
//   response.svg  the picture: curves, or for sets of more than 8 tables a
//                 heat map of table against input;
// and a short summary on standard output. The options of real conditions
// (noise, a second tone, short tones, a receiver's limits; --help lists
// them, docs/response.md tells them) add the threshold and their figures to
// the summary, and detection.csv, detection-set.csv, twotone.csv or
// duration.csv.
//
//   tonetab-response [--beg-freq N] [--end-freq N] [--step N] [--diskret SECONDS]
//                    [--input-from HZ] [--input-to HZ] [--input-step HZ]
//                    [--phases N] [--picture auto|curves|heatmap]
//
// Exit status: 0; 2 when an argument is refused (the reason on standard
// error, nothing written); 4 when the files were written but standard
// output failed; 5 when a file could not be written (the reason on standard
// error; the earlier file of that name is left as it was).

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "Limits.h"
#include "Run.h"
#include "SettingsCheck.h"
#include "mask/CreateMask.h"
#include "output/Console.h"
#include "output/Platform.h"
#include "response/Conditions.h"
#include "response/InputRange.h"
#include "response/ResponseCsv.h"
#include "response/ResponseFile.h"
#include "response/ResponseSummary.h"
#include "response/ResponseSvg.h"

namespace {

const char Usage[] =
    "usage: tonetab-response [--beg-freq N] [--end-freq N] [--step N] [--diskret SECONDS]\n"
    "                        [--input-from HZ] [--input-to HZ] [--input-step HZ]\n"
    "                        [--phases N] [--picture auto|curves|heatmap]\n"
    "                        [--snr DB|FROM:TO[:STEP]] [--second-tone HZ] [--duration MS] [--nominal HZ,...] ...\n"
    "       tonetab-response --help (every argument and its default) | --version\n";

// What it holds of a set at most: every table, every response.
PackedTable tables[ResponseTablesMax];
LobeFigures lobes[ResponseTablesMax];
ResponsePoint points[ResponsePointsMax];
float toneMatrix[ResponsePairTablesMax * ResponsePairTablesMax];
long groups[ResponsePairTablesMax];

int Refuse(const char* option, const char* value, const char* rule) {
  return RefuseArgument("tonetab-response", option, value, rule);
}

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

void MakeDefault(InputSetting& s, double value) {
  std::snprintf(s.made, sizeof s.made, "%.10g", value);
  s.text = s.made;
  s.value = value;
}

bool ConsoleTake(void*, const char* bytes, std::size_t n) {
  ConsolePut(bytes, n);
  return true;
}

// Writes one of the files; false after saying why not.
bool Write(const char* name, void (*write)(TextSink&, const void*), const void* what) {
  const int error = WriteWholeFile(name, write, what);
  if (error == 0) return true;
  std::fprintf(stderr, "tonetab-response: %s could not be written: %s%s\n", name, std::strerror(error),
               error == EACCES ? " (a read-only file is never replaced)" : "");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  SweepTexts sweep = BuiltInSweepTexts;
  const char* phasesText = "64";
  const char* pictureText = "auto";
  InputSetting from{"--input-from", nullptr, {}, 0, "--input-from (the default, from the set)"};
  InputSetting to{"--input-to", nullptr, {}, 0, "--input-to (the default, from the set)"};
  InputSetting inputStep{"--input-step", nullptr, {}, 0, "--input-step (the default, from the set)"};

  ConditionTexts conditionTexts;
  ValueOption options[9 + ConditionOptionCount] = {
      {"--beg-freq", &sweep.begFreq},    {"--end-freq", &sweep.endFreq}, {"--step", &sweep.Step},
      {"--diskret", &sweep.Diskret},     {"--input-from", &from.text},   {"--input-to", &to.text},
      {"--input-step", &inputStep.text}, {"--phases", &phasesText},      {"--picture", &pictureText},
  };
  ConditionOptions(conditionTexts, options + 9);
  bool help = false, version = false;
  const FlagOption flags[] = {{"--help", &help}, {"--version", &version}};

  const char* at = nullptr;
  if (const char* wrong = TakeCommandLine(argc, argv, options, sizeof options / sizeof options[0], flags, 2, &at))
    return BadCommandLine("tonetab-response", wrong, at, Usage);
  if (help || version) return PrintResponseHelp(help);

  // The set, by the tool's own rules.
  SweepNumbers set;
  const char *option = nullptr, *value = nullptr;
  char both[48];
  const char* rule = CheckSweepTexts(sweep, &set, &option, &value, both);
  if (rule) return Refuse(option, value, rule);
  const std::uint16_t begFreq = set.begFreq, endFreq = set.endFreq, Step = set.Step;
  const double Diskret = set.Diskret;
  if (begFreq > endFreq)
    return Refuse("--end-freq", sweep.endFreq,
                  "the set would hold no table: the last frequency is below --beg-freq");
  const long tableCount = (endFreq - begFreq) / Step + 1;

  int phases = 0;
  if ((rule = CheckPhases(phasesText, &phases))) return Refuse("--phases", phasesText, rule);
  PictureForm form = tableCount <= CurvesTablesMax ? PictureForm::Curves : PictureForm::HeatMap;
  if (std::strcmp(pictureText, "curves") == 0) {
    form = PictureForm::Curves;
  } else if (std::strcmp(pictureText, "heatmap") == 0) {
    form = PictureForm::HeatMap;
  } else if (std::strcmp(pictureText, "auto") != 0) {
    return Refuse("--picture", pictureText, "the picture must be auto, curves or heatmap");
  }
  if (form == PictureForm::Curves && tableCount > CurvesTablesMax)
    return Refuse("--picture", pictureText, "curves are drawn for at most 8 tables; a larger set takes the heat map");
  static_assert(CurvesTablesMax == 8, "the rule's text names the limit");

  // The inputs: as given, or around the set, on whole multiples of the step.
  InputSetting* const inputs[] = {&from, &to, &inputStep};
  for (int k = 0; k < 3; ++k) {
    InputSetting& s = *inputs[k];
    if (s.text == nullptr) continue;
    rule = k < 2 ? CheckInputFrequency(s.text, &s.value) : CheckInputStep(s.text, &s.value);
    if (rule) return Refuse(s.option, s.text, rule);
  }
  double aroundFrom = 0, aroundTo = 0;
  if ((from.text == nullptr || to.text == nullptr) && !DefaultRange(begFreq, endFreq, Diskret, &aroundFrom, &aroundTo))
    return Refuse("--diskret", sweep.Diskret,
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
  if (inputStep.text == nullptr) MakeDefault(inputStep, DefaultStep(from.value, to.value, Diskret));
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
                  sweep.Diskret, to.value * t[HalfSamples - 1], ResponseTurnsMax / t[HalfSamples - 1]);
    return Refuse(to.name(), to.text, why);
  }

  const long inputCount = InputCount(from.value, to.value, inputStep.value, ResponsePointsMax / tableCount);
  if (inputCount < 0) {
    const double inputs = std::floor((to.value - from.value) / inputStep.value + 1e-9) + 1;
    std::snprintf(why, sizeof why,
                  "%ld tables x %.15g inputs are %.15g responses, and at most %ld fit its memory (a coarser input "
                  "step, a narrower input range or a smaller set)",
                  tableCount, inputs, inputs * static_cast<double>(tableCount), ResponsePointsMax);
    return Refuse(inputStep.name(), inputStep.text, why);
  }
  Conditions conditions;
  if ((rule = CheckConditions(conditionTexts, tableCount, &conditions, &option, &value)))
    return Refuse(option, value, rule);
  // Everything accepted: the responses.
  StartRun(false);
  for (long i = 0; i < tableCount; ++i) {
    ToneMask mask;
    CreateMaskAt(static_cast<std::uint16_t>(begFreq + i * Step), Diskret, mask);
    PackTable(mask, tables[i]);
  }
  ResponseReport report;
  report.begFreq = begFreq;
  report.endFreq = endFreq;
  report.Step = Step;
  report.Diskret = Diskret;
  report.DiskretText = sweep.Diskret;
  report.tables = tableCount;
  report.grid = InputGrid{from.value, inputStep.value, inputCount};
  report.phases = phases;
  ResponseSweep(tables, tableCount, Diskret, report.grid, phases, points);
  report.points = points;
  for (long i = 0; i < tableCount; ++i) FindLobes(TableFrequency(report, i), Diskret, report.grid, RowOf(report, i), lobes[i]);
  report.lobes = lobes;
  report.figures = FiguresOfSet(lobes, tableCount, begFreq, Step, report.grid);
  if (tableCount <= ResponsePairTablesMax) {
    ToneMatrix(tables, tableCount, begFreq, Step, Diskret, phases, toneMatrix);
    report.apart = GroupTables(toneMatrix, tableCount, groups);
    report.groups = groups;
  }

  const ResponsePicture picture{&report, form};
  if (!Write("response.csv", WriteResponseCsv, &report) || !Write("response.svg", WriteResponseSvg, &picture))
    return EndRun(5);
  static TextSink console;
  console.take = ConsoleTake;
  WriteResponseSummary(console, report);
  SinkPrintf(console, "wrote response.csv (%ld rows) and response.svg (%s)\n", tableCount * inputCount,
             form == PictureForm::Curves ? "curves" : "heat map");
  const ConditionSet conditionSet{tables, tableCount, static_cast<double>(begFreq), static_cast<double>(Step), Diskret};
  if (conditions.any && !RunConditions(conditions, conditionSet, console)) {
    SinkFlush(console);
    return EndRun(5);
  }
  SinkFlush(console);
  return EndRun(0);
}
