// The steps of the detector (Detector.h) one at a time, for Detector.cpp
// and the tests that count them by hand; the response program takes the
// whole of it through Detector.h.
#pragma once

#include <cstdint>

#include "response/Detector.h"
#include "response/Energy.h"

// The input phase p_j / 2 pi of phase j of phases, as a 64-bit fraction of a turn.
std::uint64_t InputPhase(int j, int phases);

// The agreement counts of a table with one input's bits (Energy.h's
// AgreeOf, out of line).
Agreement Agree(const PackedTable& table, const PackedBits& input);
// R of the counts.
double ResponseOf(Agreement a);
