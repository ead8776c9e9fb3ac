// Each table of a set against its own tone when the tone fills only part of
// the 512-sample window: the response against the tone's duration
// (NoisyInput.h for the input). A tone of D ms fills round(D / 1000 /
// period) samples (at most the window) starting at a uniform sample of
// those that keep it inside; the rest of the window is noise alone (or,
// without noise, silence: the comparator's output is then its level's
// answer to 0, all zeros for a level of 0 or above). One noise vector
// serves every table and duration of a trial.
#pragma once

#include "response/NoisyInput.h"

inline constexpr long DurationCellsMax = 2048;

struct DurationSetup : TrialSetup {
  double period = 0;                    // s
  double msFrom = 0;
  double msStep = 1;
  int msCount = 1;
};

inline double DurationAt(const DurationSetup& s, int j) { return s.msFrom + j * s.msStep; }
// The samples a tone of ms milliseconds fills.
int SamplesOf(double ms, double period);

// Counts each table's response at duration j into out[table * msCount + j] (borrowed).
void SimulateDuration(const DurationSetup& setup, NoiseSource& n, ResponseCounts* out);
