// The fast decision of a mask's samples, and the samples it leaves open.
#pragma once

#include <cstdint>

#include "mask/SampleTimes.h"
#include "mask/ToneMask.h"

// Fills mask with the sine and cosine bits of the samples at the times t of
// f Hz as decided in plain double arithmetic, taking every sample whose
// distance from a threshold edge is below M (in turns) as unsure: unsure[b]
// gets the unsure samples of bytes b and 64 + b, the earliest in bit 7.
// Answers whether there are any. M must bound the error of the arithmetic
// (see CreateMask.cpp); the unsure bits of mask are left to the caller.
// Classify uses the fastest of its versions (mask/ClassifyVersions.h) that
// the processor runs; each gives the same bytes.
bool Classify(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
              std::uint8_t (&unsure)[HalfMaskSize]);
