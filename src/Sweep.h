// One sweep over a range of frequencies: a table file for each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/TableFormat.h"

// The settings of one sweep. The strings are borrowed for the call.
struct SweepSettings {
  std::uint16_t begFreq = 0;  // first frequency, Hz
  std::uint16_t endFreq = 0;  // last frequency, Hz, inclusive
  std::uint16_t Step = 1;     // increment, Hz (at least 1, endFreq + Step at most 65535)
  double Diskret = 0;         // sampling period, seconds
  const char* StartPath = "";  // prefix put before every table name
  // First line(s) of every table, code page 866, "\n" line ends. Where
  // freqMark is set, each of its occurrences in the label stands for the
  // table's frequency in decimal.
  const char* LabelString = "";
  const char* freqMark = nullptr;
  // The tables' form, placement, durability (each table stable before it
  // is named, every name before "О.К."), and whether the console tells
  // more than errors; its label and period are the sweep's own.
  TableStyle tables;
};

// For Freq = begFreq, begFreq + Step, ... up to endFreq: the mask of Freq,
// its name (StartPath, the digits, the format's extension) and its table
// file (for C the declaration header first, then the definition); then,
// once every table is in place (with durable, on stable storage, names too),
// "О.К." on the console (not when quiet). Answers 0, or 5 at once when a
// table could not be produced (CreateFile has said why; the rest is not
// done). Sweep is SweepTables and then FinishSweep, between which a
// program may add files of its own (CreateTextFile).
int Sweep(const SweepSettings& settings);
int SweepTables(const SweepSettings& settings);
int FinishSweep(const SweepSettings& settings);

// Writes into out (borrowed, size bytes) label with every occurrence of mark
// replaced by the decimal digits of Freq. Answers false when it does not fit.
bool LabelForFrequency(const char* label, const char* mark, std::uint16_t Freq, char* out, std::size_t size);
