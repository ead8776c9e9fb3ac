// Which tables of a set a detector can tell apart.
//
// Two tables a and b cannot be told apart when, at each one's own tone, the
// other's response is within 1 dB of its own (or above it): with R_x(g) the
// mean response of table x to a tone of g Hz over the input phases,
//   R_a(f_b) >= R_b(f_b) * 10^(-1/20)  and  R_b(f_a) >= R_a(f_a) * 10^(-1/20).
// Tables linked by such pairs form a group: a detector that sees a tone of
// one of them cannot say which of the group's tones it is.
#pragma once

#include "response/Detector.h"

// Fills matrix[a * count + b] (borrowed, count * count) with R_a(f_b) for
// the count tables (borrowed, at most ResponsePairTablesMax), the first of
// begFreq Hz, each step Hz above the one before, sampled every period
// seconds, over phases input phases.
void ToneMatrix(const PackedTable* tables, long count, double begFreq, double step, double period, int phases,
                float* matrix);

bool CannotTellApart(const float* matrix, long count, long a, long b);

struct ApartFigures {
  long pairs = 0;   // pairs that cannot be told apart
  long widest = 0;  // the most tables apart such a pair lies (its distance in steps; 0 when none)
  long groups = 0;  // groups of two tables or more
};

// Into group[i] (borrowed, count) the lowest index of the tables i cannot
// be told apart from, through any chain of such pairs (i itself when none).
ApartFigures GroupTables(const float* matrix, long count, long* group);
