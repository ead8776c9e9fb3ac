// Each table of a set against its own tone and a second tone of another
// frequency, at a range of level differences (twist): what the limiter
// leaves of the weaker tone (NoisyInput.h for the input). With two tones
// the hard limiter suppresses the weaker one (about 6 dB for a weak tone),
// so a table's tone can fall below the threshold though it is there.
//
// The table's tone has amplitude A (1, or A of the SNR over noise of sigma
// = 1); the second tone A x 10^(twist / 20): a positive twist makes the
// second tone the stronger. The phases are independent in every trial; one
// noise vector serves every table and twist of a trial. The comparator's
// level is offset x A.
#pragma once

#include "response/NoisyInput.h"

// The most tables x twists of one run.
inline constexpr long TwoToneCellsMax = 2048;

struct TwoToneSetup : TrialSetup {
  const Wave* second = nullptr;         // borrowed: the second tone
  long secondTable = -1;                // the table of the second tone's frequency, or -1
  double twistFrom = 0;                 // dB
  double twistStep = 1;
  int twistCount = 1;
};

inline double TwistAt(const TwoToneSetup& s, int j) { return s.twistFrom + j * s.twistStep; }

// Counts each table's response to its tone alone into single[table], to
// both tones at twist j into both[table * twistCount + j], and the second
// tone's table's response to the same inputs into secondsTable[table *
// twistCount + j] (when there is such a table); all borrowed.
void SimulateTwoTone(const TwoToneSetup& setup, NoiseSource& n, ResponseCounts* single, ResponseCounts* both,
                     ResponseCounts* secondsTable);
