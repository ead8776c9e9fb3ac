// The versions of Classify (mask/Classify.h), for Classify.cpp and the test
// that holds them to the same bytes; nothing else uses them.
#pragma once

#include <cstdint>

#include "mask/SampleTimes.h"
#include "mask/ToneMask.h"

// Sample by sample, on every host.
bool ClassifyPortable(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
                      std::uint8_t (&unsure)[HalfMaskSize]);
#if defined(__GNUC__) && defined(__x86_64__)
#define TONETAB_X86_VECTORS 1
// Two samples at a time (SSE2, on every x86-64), and four (AVX2: only where
// CpuHasAvx2()).
bool ClassifySse2(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
                  std::uint8_t (&unsure)[HalfMaskSize]);
bool ClassifyAvx2(const double (&t)[HalfSamples], double f, double M, ToneMask mask,
                  std::uint8_t (&unsure)[HalfMaskSize]);
bool CpuHasAvx2();
#else
#define TONETAB_X86_VECTORS 0
#endif
