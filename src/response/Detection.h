// The detection probability of every table of a set at its own tone against
// the signal-to-noise ratio, and how often the strongest table is not the
// nearest one (NoisyInput.h for the input). The waves need not be the
// tables' own tones: waves at f + an offset give the detection probability
// of a detuned tone against the same threshold.
//
// Each trial draws one noise vector (512 samples, sigma = 1) and, for each
// table, a phase of its tone; the same noise and phase serve every SNR of
// the trial, so the curve of one table is smooth in SNR while each of its
// points stays an estimate from trials independent trials. The comparator's
// level is offset times the tone's amplitude A, so
//
//   b_k = 1 when A (y_k - offset) + z_k > 0
//
// (y_k the tone of unit amplitude, z_k the noise). As A grows, b_k turns
// from the noise's sign to the sign of y_k - offset once, at A^2 = z_k^2 /
// (y_k - offset)^2, when the two differ; each SNR's bits follow from the
// SNRs at which the samples turn, so one pass over the samples serves every
// SNR. A table detects its tone when R exceeds threshold. In trial k the
// tone of table k mod count is also compared with every table: the
// strongest table (the largest R; a tie goes to the tone's own) is not the
// nearest when it is another.
#pragma once

#include "response/NoisyInput.h"

// The most SNRs, tables and offsets of one run, and the most tables x SNRs
// x tones (the own and each offset's) it counts.
inline constexpr int DetectionSnrMax = 256;
inline constexpr long DetectionTablesMax = 1024;
inline constexpr int DetectionOffsetsMax = 8;
inline constexpr long DetectionCellsMax = DetectionTablesMax * DetectionSnrMax;

struct DetectionSetup {
  const PackedTable* tables = nullptr;  // borrowed, [count]
  long count = 0;
  const Wave* waves = nullptr;          // borrowed, [count]: each table's own tone
  double snrFrom = 0;                   // dB: snrFrom, snrFrom + snrStep, ...
  double snrStep = 1;                   // above 0
  int snrCount = 0;                     // 1 to DetectionSnrMax
  double offset = 0;
  double threshold = 0;
  long trials = 0;
  bool compareTables = true;            // false: notNearest is left at 0 (a detuned tone has no nearest table)
};

// The caller's working storage (4 MB; zero-initialised storage will do):
// each table's sine and cosine bits as +1 and -1.
struct DetectionWork {
  int signs[DetectionTablesMax][2][HalfSamples];
};

// Counts into detected[table * snrCount + j] and notNearest[j] (borrowed,
// set to 0 first); notNearest counts out of trials for each SNR.
void SimulateDetection(const DetectionSetup& setup, NoiseSource& n, long* detected, long* notNearest,
                       DetectionWork& work);

// The SNR of point j.
inline double SnrAt(const DetectionSetup& s, int j) { return s.snrFrom + j * s.snrStep; }
