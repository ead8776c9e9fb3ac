// Everything the response program found for one set, as its writers (CSV,
// picture, summary) take it. Everything is borrowed from the caller.
#pragma once

#include <cstdint>

#include "response/LobeFigures.h"
#include "response/TellApart.h"

struct ResponseReport {
  std::uint16_t begFreq = 0;
  std::uint16_t Step = 1;
  double Diskret = 0;
  const char* DiskretText = "";  // the period as it was given
  long tables = 0;               // begFreq, begFreq + Step, ...
  InputGrid grid;
  int phases = 0;
  const ResponsePoint* points = nullptr;  // [table * grid.count + input]
  const LobeFigures* lobes = nullptr;     // [table]
  SetFigures figures;
  // Where the spurs were looked for: from 0 to half the sampling rate, or
  // (when not, or for a set of more than SpurTablesMax tables) within the
  // input grid.
  bool spursOverBand = false;
  // Which tables cannot be told apart (TellApart.h); null when the set has
  // too many tables to compare each with every other.
  const long* groups = nullptr;  // [table]
  ApartFigures apart;
};

inline double TableFrequency(const ResponseReport& r, long table) {
  return r.begFreq + static_cast<double>(table) * r.Step;
}
inline const ResponsePoint* RowOf(const ResponseReport& r, long table) { return r.points + table * r.grid.count; }
