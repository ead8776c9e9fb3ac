// Whether a set of tables meets a receiver's limits around its nominal
// tones, and the largest step of a set around one tone that does
// (NoisyInput.h for the input).
//
// Each nominal tone f0 owns the tables nearer to it than to any other
// nominal tone. Its tones to accept lie within f0 x (1 +- accept/100)
// (41 of them, evenly) and last acceptMs; they are accepted when the
// strongest of f0's tables exceeds the threshold in at least 99% of the
// trials. Its tones to reject, each filling the window, are those beyond
// f0 x (1 +- reject/100) out to three main-lobe widths, 3/(512 period),
// further (31 on each side), and, over the rest of the band from 0 to half
// the sampling rate, the 16 inputs where the strongest of f0's tables
// answers most without noise (the highest local maxima of its largest
// response over 16 phases, every 1/(4096 period): its spurs, harmonics,
// aliases and answers to a constant input); and those within the accept
// band that last only rejectMs (11 of them). They are rejected when the
// strongest of f0's tables stays at or below the threshold in at least 99%
// of the trials. Over the whole set this needs one threshold theta with
//
//   max(floor, highest reject) < theta <= worst accept
//
// where floor is the threshold for the false-alarm probability on noise
// alone, the worst accept the least 1% quantile of an accepted tone's
// response and the highest reject the greatest 99% quantile of a rejected
// one's (both to 1/512, ResponseCounts). The limits are met when there is
// room for it; the margin is that room in dB, 20 log10(worst accept /
// max(floor, highest reject)), negative when they are not met, and the
// threshold chosen the geometric middle.
//
// The quantiles are estimates from the trials. Each one's 95% interval
// (distribution-free: the quantiles of p -+ 1.96 sqrt(p (1 - p) / trials))
// gives the verdict's pessimistic side too: the limits are met surely
// when the least lower end over the accepted tones lies above the floor
// and the greatest upper end over the rejected ones.
#pragma once

#include "response/NoisyInput.h"

inline constexpr int LimitsNominalsMax = 16;
// The most tables a nominal tone owns.
inline constexpr long ResponseTablesMaxForLimits = 1024;

// The tones tried for one nominal tone, at most.
inline constexpr int LimitsAcceptTones = 41;
inline constexpr int LimitsRejectSide = 31;
inline constexpr int LimitsBandTones = 16;
inline constexpr int LimitsShortTones = 11;
inline constexpr int LimitsTonesMax = LimitsAcceptTones + 2 * LimitsRejectSide + LimitsBandTones + LimitsShortTones;

struct LimitsTone {
  double hz;
  double ms;
  bool accept;
};

// The caller's working storage (about 1.2 MB; zero-initialised storage will do).
struct LimitsWork {
  LimitsTone tones[LimitsTonesMax];
  Wave waves[LimitsTonesMax];
  ResponseCounts counts[LimitsTonesMax];
  long owned[ResponseTablesMaxForLimits];
  PackedTable tables[ResponseTablesMaxForLimits];  // the sets of LargestPassingStep
  double hz[ResponseTablesMaxForLimits];
};

struct LimitsSetup {
  const PackedTable* tables = nullptr;  // borrowed, [count]
  const double* tableHz = nullptr;      // borrowed, [count]
  long count = 0;
  const double* nominal = nullptr;      // borrowed, [nominalCount]
  int nominalCount = 0;
  double period = 0;
  double acceptPercent = 1.5;
  double rejectPercent = 3.5;
  double acceptMs = 40;
  double rejectMs = 23;
  double amplitude = 1;
  double sigma = 0;
  double offset = 0;
  double floor = 0;
  long trials = 0;
};

struct LimitsVerdict {
  bool met = false;
  double worstAccept = 0;  // the response, and the tone of it (Hz, ms)
  double worstAcceptHz = 0;
  double worstAcceptMs = 0;
  double highestReject = 0;
  double highestRejectHz = 0;
  double highestRejectMs = 0;
  double threshold = 0;
  double marginDb = 0;
  bool surely = false;      // met with each quantile at the far end of its interval
  double worstAcceptLow = 0;  // those ends
  double highestRejectHigh = 0;
  double surelyMarginDb = 0;
  int emptyNominal = -1;  // a nominal tone that owns no table, or -1
};

LimitsVerdict CheckLimits(const LimitsSetup& setup, NoiseSource& n, LimitsWork& work);

// The largest step s (1 to maxStep Hz) such that, for f0 alone, the set of
// tables that covers the accept band at each step up to s meets the limits
// of setup (its tables and nominal tones aside): point, by the quantiles'
// estimates; surely, by their far ends (LimitsVerdict). 0 when step 1
// fails already. The set at a step is the fewest tables round(f0) + k x
// step that leave every tone of the band within step/2 of a table: k from
// -ceil(((round(f0) - low edge) / step) - 1/2) to ceil(((high edge -
// round(f0)) / step) - 1/2). Each step's check draws on n in turn; a step
// whose set would hold more than ResponseTablesMaxForLimits tables is left
// out.
// The covering set at step: its tables' frequencies into hz (borrowed,
// room for ResponseTablesMaxForLimits); answers their count, or -1 when
// they would not fit.
long CoveringTables(double f0, double acceptPercent, int step, double* hz);

struct PassingStep {
  int point = 0;
  int surely = 0;
};
PassingStep LargestPassingStep(const LimitsSetup& setup, double f0, int maxStep, NoiseSource& n, LimitsWork& work);
