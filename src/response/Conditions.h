// The response in real conditions: what a run is asked for (noise, a
// second tone, short tones, a receiver's limits, each checked by the
// program that reads them), and the runs: one shared setup (the threshold,
// the tables' waves, the trials), then each condition's own.
#pragma once

#include <cstdint>

#include "response/ConditionSvg.h"
#include "response/Detection.h"
#include "response/Duration.h"
#include "response/ReceiverLimits.h"
#include "response/TextSink.h"
#include "response/Threshold.h"
#include "response/TwoTone.h"

// One level or an even range of them: from, from + step, ..., count of them.
struct LevelRange {
  double from = 0;
  double step = 1;
  int count = 0;
};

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

// The set as the runs take it (borrowed).
struct ConditionSet {
  const PackedTable* tables = nullptr;
  long count = 0;
  double begFreq = 0;
  double step = 1;
  double period = 0;
};

// The caller's working storage of the runs (about 40 MB; zero-initialised
// storage will do), and what they keep between their steps.
struct ConditionWork {
  const Conditions* c;
  const ConditionSet* set;
  NoiseSource n;
  NoiseThreshold th;
  double t[HalfSamples];
  TrialSetup trial;  // shared by the runs
  char noise[64];    // "no noise", "15 dB SNR"
  DetectionSetup detection;
  TwoToneSetup twoTone;
  DurationSetup duration;
  Wave waves[DetectionTablesMax];
  long detected[DetectionCellsMax];  // [tone][table][SNR]: the own tones, then each offset's
  long notNearest[DetectionSnrMax];
  long detunedNotNearest[DetectionSnrMax];  // (not counted)
  ResponseCounts single[TwoToneCellsMax];
  ResponseCounts cells[TwoToneCellsMax > DurationCellsMax ? TwoToneCellsMax : DurationCellsMax];
  ResponseCounts seconds[TwoToneCellsMax];
  Wave secondWave;
  double tableHz[ResponseTablesMaxForLimits];
  Chart chart;
  char subtitle[200];
  char xTitle[160];
  char markName[48];
  char ownName[120];
  char secondName[120];
  ThresholdWork threshold;
  DetectionWork detectionWork;
  LimitsWork limits;
};

// Runs what c asks for over the set: the threshold's lines, then
// detection.csv (with a row for each offset of --detune), detection-set.csv
// and detection.svg (--snr alone), twotone.csv and .svg (--second-tone),
// duration.csv and .svg (--duration), and each one's lines into summary.
// False after saying on standard error which file could not be written.
bool RunConditions(const Conditions& c, const ConditionSet& set, TextSink& summary, ConditionWork& work);
