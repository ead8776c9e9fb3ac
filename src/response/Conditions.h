// tonetab-response in real conditions: the arguments that add noise, a
// second tone, short tones and a receiver's limits to the noise-free
// response, their rules and defaults, and the runs they ask for.
#pragma once

#include <cstdint>

#include "CommandLine.h"
#include "response/Detection.h"
#include "response/ReceiverLimits.h"
#include "response/TextSink.h"

// The options' texts as given (borrowed from argv; null when not given).
struct ConditionTexts {
  const char* snr = nullptr;
  const char* pfa = nullptr;
  const char* trials = nullptr;
  const char* seed = nullptr;
  const char* secondTone = nullptr;
  const char* twist = nullptr;
  const char* duration = nullptr;
  const char* offset = nullptr;
  const char* accept = nullptr;
  const char* reject = nullptr;
  const char* nominal = nullptr;
  const char* detune = nullptr;
};
inline constexpr int ConditionOptionCount = 12;
// Fills out[0..ConditionOptionCount-1] with the options of texts (borrowed).
void ConditionOptions(ConditionTexts& texts, ValueOption* out);

// One level or an even range of them: from, from + step, ..., count of them.
struct LevelRange {
  double from = 0;
  double step = 1;
  int count = 0;
};
inline double LevelAt(const LevelRange& r, int j) { return r.from + j * r.step; }

struct Conditions {
  bool any = false;  // any of the options given: the threshold at least
  bool detection = false, twoTone = false, shortTones = false, limits = false;
  bool noisy = false;  // --snr given
  LevelRange snr;
  double pfa = 1e-3;
  long trials = 10000;
  std::uint64_t seed = 1;
  double secondHz = 0;
  LevelRange twist;
  LevelRange duration;
  double offset = 0;
  double acceptPercent = 1.5, acceptMs = 40;
  double rejectPercent = 3.5, rejectMs = 23;
  double nominal[LimitsNominalsMax];
  int nominalCount = 0;
  double detune[DetectionOffsetsMax];  // Hz off each table's tone, with --snr alone
  int detuneCount = 0;
};

// Checks the texts for a set of tableCount tables: nullptr when every one is
// accepted (into *c), or the rule the first refused one breaks, with its
// option in *option and its text in *value.
const char* CheckConditions(const ConditionTexts& texts, long tableCount, Conditions* c, const char** option,
                            const char** value);

// The set as the runs take it (borrowed).
struct ConditionSet {
  const PackedTable* tables = nullptr;
  long count = 0;
  double begFreq = 0;
  double step = 1;
  double period = 0;
};

// Runs what c asks for over the set: writes detection.csv (with a row for
// each offset of --detune) and detection-set.csv (--snr alone), twotone.csv (--second-tone),
// duration.csv (--duration), and the summary's lines into summary. False
// after saying on standard error which file could not be written.
bool RunConditions(const Conditions& c, const ConditionSet& set, TextSink& summary);

// Prints the help (every argument with its default) or else the version
// line on standard output; answers the exit status, 0 (4 when standard
// output failed).
int PrintResponseHelp(bool help);
