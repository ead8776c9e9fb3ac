// The exact decision and the integer phase against tables computed once at
// high precision without the program's code (golden/make_exact_cases.py
// wrote them, and writes them again the same).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "mask/ExactBits.h"
#include "mask/Extended.h"
#include "mask/Phase.h"

namespace {

// The rows of a golden table, its comment lines left out.
std::vector<std::string> GoldenRows(const std::string& name) {
  std::ifstream in(std::string(TONETAB_GOLDEN_DIR) + "/" + name);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') rows.push_back(line);
  return rows;
}

// Sine and cosine bits of phases over the whole double range against sin
// and cos at 1,600 bits: a random phase in every binade from 2^-7 to
// 2^1023 (the largest a period below 1e93 s gives is near 2^337), and from
// 2^3 on one about 2^-44 of a turn below or above an edge, which a wrong bit
// of 1/(2pi) up to some 90 places past the phase's exponent turns. None lies
// near enough an edge to be left to libm.
TEST(ExactBits, SameAsHighPrecisionOverTheWholeDoubleRange) {
  const std::vector<std::string> rows = GoldenRows("exact_bits.txt");
  ASSERT_FALSE(rows.empty()) << "golden/exact_bits.txt not read";
  unsigned libmDecided = 0;
  int differ = 0;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    std::uint64_t bits;
    int sinBit, cosBit;
    in >> std::hex >> bits >> std::dec >> sinBit >> cosBit;
    ASSERT_TRUE(in) << row;
    const double x = FromBits(bits);
    const int flags = ExactBits(x, &libmDecided);
    if (flags != (sinBit | cosBit << 1) && ++differ <= 10)
      ADD_FAILURE() << std::hexfloat << x << ": sine " << (flags & 1) << ", cosine " << (flags >> 1)
                    << "; high precision: " << sinBit << ", " << cosBit;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(libmDecided, 0u);
}

// Times whose second product has an all-ones 64-bit significand that rounds
// up into the next power of two (five frequencies and their multiples by
// powers of two; normal times from 1 ms to 1e91 s, subnormal ones), against
// the phase rule in exact rational arithmetic, on the integer path and, where
// there is one, the x87.
TEST(ExtendedPhase, CarriesIntoANewBitAsTheRuleDoes) {
  const std::vector<std::string> rows = GoldenRows("phase_carries.txt");
  ASSERT_FALSE(rows.empty()) << "golden/phase_carries.txt not read";
  for (const std::string& row : rows) {
    std::istringstream in(row);
    unsigned frq;
    std::uint64_t time, phase;
    in >> frq >> std::hex >> time >> phase;
    ASSERT_TRUE(in) << row;
    const double t = FromBits(time), expected = FromBits(phase);
    EXPECT_EQ(ExtendedPhase(static_cast<std::uint16_t>(frq), t), expected)
        << frq << " Hz at " << std::hexfloat << t << " s";
#if TONETAB_HAS_X87
    EXPECT_EQ(NativePhase(static_cast<std::uint16_t>(frq), t), expected)
        << "x87: " << frq << " Hz at " << std::hexfloat << t << " s";
#endif
  }
}

}  // namespace
