// The index of a set: one header (and for the C and GNU as forms one
// source) that names every table of a sweep, its frequencies, step and
// period, and an array of the tables in frequency order, so that a firmware
// chooses a table at run time with one include. Every name in it begins
// with the set's name, so that two sets' indexes meet without a clash.
#pragma once

#include <cstddef>

#include "Limits.h"
#include "Sweep.h"

struct SetIndex {
  const char* name;          // the set's name, a C identifier
  const SweepSettings* sweep;  // its tables (borrowed), as the sweep writes them
  const char* diskretText;   // the period as given, a decimal number
};

// The index files' names (the sweep's StartPath, then "index.h" and
// "index.c" or "index.s"), into name (borrowed). The source's name is
// empty for forms without one (db, bin). False when a name is too long.
bool IndexHeaderName(const SweepSettings& sweep, char (&name)[NameSize]);
bool IndexSourceName(const SweepSettings& sweep, char (&name)[NameSize]);

// The index header, into out (borrowed, size bytes): an include guard,
// SET_BEG_FREQ, SET_END_FREQ (the last frequency written), SET_STEP,
// SET_COUNT, SET_DISKRET; for C and GNU as each table by name (C: the
// include of its declaration header) and the declarations of SET_tables
// and SET_freqs. Answers the length, or 0 when it does not fit.
std::size_t FormatIndexHeader(const SetIndex& index, char* out, std::size_t size);

// The index source, into out (borrowed, size bytes): C, the definitions of
// SET_tables and SET_freqs as plain const arrays, without the tables'
// attributes, section or alignment: they lie where the compiler puts any
// const data (on AVR in RAM, so that ordinary loads read them, while the
// tables they point to may be in program memory); GNU as, the same as
// global symbols with their types and sizes, in the tables' section.
// Answers the length, or 0 when it does not fit or the form has none.
std::size_t FormatIndexSource(const SetIndex& index, char* out, std::size_t size);
