// The tables of a set as the detector takes them, for the response tests.
#pragma once

#include <cstdint>
#include <vector>

#include "mask/CreateMask.h"
#include "response/Detector.h"

// The tables beg, beg + step, ... up to end Hz, sampled every period seconds.
inline std::vector<PackedTable> TablesOf(double period, int beg, int end, int step) {
  std::vector<PackedTable> tables;
  for (int f = beg; f <= end; f += step) {
    ToneMask mask;
    CreateMask(static_cast<std::uint16_t>(f), period, mask);
    tables.emplace_back();
    PackTable(mask, tables.back());
  }
  return tables;
}
