// The responses of a set of tables to a range of input frequencies.
#pragma once

#include "response/Detector.h"

// The input frequencies from, from + step, ..., count of them.
struct InputGrid {
  double from = 0;  // Hz, at least 0
  double step = 1;  // Hz, above 0
  long count = 0;
};

inline double InputAt(const InputGrid& grid, long i) { return grid.from + static_cast<double>(i) * grid.step; }

// For each input frequency of grid and each of the tableCount tables
// (borrowed), sampled every period seconds: the response over phases input
// phases (Detector.h), into points[table * grid.count + i] (borrowed, room
// for tableCount * grid.count). The input bits of each frequency are made
// once and compared with every table.
void ResponseSweep(const PackedTable* tables, long tableCount, double period, const InputGrid& grid, int phases,
                   ResponsePoint* points);
