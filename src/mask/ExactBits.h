// The sine and cosine bits of one phase, decided exactly.
#pragma once

#include <cstdint>

// Bit 0: sin x > 0.009; bit 1: cos x > 0.009, for a finite phase x >= 0.
// The phase is reduced to turns (x / 2pi modulo 1) with 1/(2pi) to 1,280
// bits, good to 2^-127 of a turn, and compared with the threshold edges
// held to 128 bits, so the answer is the same on every host. Only a phase
// within 2^-100 of a turn of an edge, which none of the settings' tables
// comes near, is left to libm's sin and cos; *libmDecided (borrowed, may be
// null) counts those.
std::uint8_t ExactBits(double x, unsigned* libmDecided);
