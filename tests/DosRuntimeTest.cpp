// The DOS program's own arithmetic (src/dos/Arith.*), run natively against
// the host's C library and compiler: the 64-bit division helpers, ldexp and
// the digits of "%.Nf", over edge cases and many values of every magnitude.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "dos/Arith.h"

namespace {

// Goes through the bit pattern because == calls 0.0 and -0.0 equal; comparing bits makes the sign
// of a zero count as well. memcpy copies the representation without the aliasing trouble of a
// pointer cast.
std::uint64_t BitsOf(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}
// Takes any pattern, so random bits can also come out as subnormals, infinities or NaN; callers
// that cannot use a NaN have to filter it themselves.
double OfBits(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// Random values of every bit length, so that each path of the division
// (both operands below 2^32, quotients of one bit and of 64) is met.
std::uint64_t AnyLength(std::mt19937_64& random) { return random() >> (random() % 64); }

// A double of any sign and exponent (bit patterns at random), or near the
// magnitudes a period or a phase has.
double AnyDouble(std::mt19937_64& random) {
  // Half of the values are raw patterns, whose exponents spread over the whole range of a double;
  // so few of them land near 1 that the other half is built on purpose below.
  if (random() % 2 == 0) return OfBits(random());
  // The shift leaves 53 bits, as many as a double's significand holds, so both the conversion and
  // the scaling are exact and m lies in [0, 1).
  const double m = static_cast<double>(random() >> 11) * 0x1p-53;
  // Exponents run from -60 to 79, so the result stays below 2^79 and is never negative in this
  // half.
  return std::ldexp(m, static_cast<int>(random() % 140) - 60);
}

// The reference text. The longest finite value takes a sign, 309 digits and a point, 311
// characters, which leaves room in the 512 bytes for 200 decimals and the NUL.
std::string Printf(double v, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// Gives FormatFixed the smallest buffer that holds its longest text, and checks on each call that
// the returned length is where the NUL stands. The caller then compares only the characters.
std::string Fixed(double v, int decimals) {
  char text[dosrt::FixedTextMax + 1];
  const std::size_t n = dosrt::FormatFixed(v, decimals, text, sizeof text);
  EXPECT_EQ(n, std::strlen(text)) << v << " with " << decimals;
  return text;
}

constexpr std::uint64_t Max64 = std::numeric_limits<std::uint64_t>::max();

TEST(DosRuntime, UnsignedDivisionEdges) {
  // Neighbours of the places where the arithmetic changes: 2^32, where an operand stops fitting
  // one 32-bit word, 2^53, and 2^63, where the top bit comes into use. Each value serves as
  // dividend and as divisor, so equal operands and n < d are met too.
  const std::uint64_t values[] = {0,
                                  1,
                                  2,
                                  3,
                                  10,
                                  0xFFFFFFFFu,
                                  0x100000000u,
                                  0x100000001u,
                                  0x7FFFFFFFFFFFFFFFu,
                                  0x8000000000000000u,
                                  0x8000000000000001u,
                                  std::uint64_t{1} << 53,
                                  (std::uint64_t{1} << 53) - 1,
                                  Max64 - 1,
                                  Max64};
  for (std::uint64_t n : values) {
    for (std::uint64_t d : values) {
      // The expected value is the host's own n / d, which is undefined for a zero divisor.
      if (d == 0) continue;
      std::uint64_t rem = 0;
      EXPECT_EQ(dosrt::UDivMod64(n, d, &rem), n / d) << n << " / " << d;
      EXPECT_EQ(rem, n % d) << n << " % " << d;
      // The remainder is optional: with a null pointer the quotient has to come out the same.
      EXPECT_EQ(dosrt::UDivMod64(n, d, nullptr), n / d);
    }
  }
}

TEST(DosRuntime, UnsignedDivisionOfEveryLength) {
  // A constant seed gives the same sequence on each run, so a failing pair comes back when the
  // test is repeated.
  std::mt19937_64 random(16);
  for (int i = 0; i < 300000; ++i) {
    // AnyLength can return 0 after a long shift; setting the lowest bit keeps the divisor from
    // being zero. These divisors are therefore all odd, and even ones are left to the edge test
    // above.
    const std::uint64_t n = AnyLength(random), d = AnyLength(random) | 1;
    std::uint64_t rem = 0;
    const std::uint64_t q = dosrt::UDivMod64(n, d, &rem);
    // ASSERT, not EXPECT: the first wrong pair ends the test instead of filling the log with up to
    // 300000 lines.
    ASSERT_EQ(q, n / d) << n << " / " << d;
    ASSERT_EQ(rem, n % d) << n << " % " << d;
  }
}

TEST(DosRuntime, SignedDivisionTruncatesTowardZero) {
  // Mixed signs tell truncation from flooring: -7 / 2 has to give -3 with remainder -1, not -4
  // with remainder 1. The remainder takes the sign of the dividend.
  const std::int64_t values[] = {0, 1, -1, 2, -2, 7, -7, 0x7FFFFFFF, -0x80000000ll,
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t n : values) {
    for (std::int64_t d : values) {
      // Besides zero, the smallest value divided by -1 is left out: its quotient, 2^63, does not
      // fit the type, so the host has no defined answer to compare with.
      if (d == 0 || (d == -1 && n == std::numeric_limits<std::int64_t>::min())) continue;
      std::int64_t rem = 0;
      EXPECT_EQ(dosrt::DivMod64(n, d, &rem), n / d) << n << " / " << d;
      EXPECT_EQ(rem, n % d) << n << " % " << d;
    }
  }
  std::mt19937_64 random(17);
  for (int i = 0; i < 100000; ++i) {
    // The cast gives a negative number only when all 64 bits are in use; the random factor gives
    // the shorter lengths both signs too.
    const std::int64_t n = static_cast<std::int64_t>(AnyLength(random)) * (random() % 2 ? 1 : -1);
    const std::int64_t d = static_cast<std::int64_t>(AnyLength(random) | 1) * (random() % 2 ? 1 : -1);
    std::int64_t rem = 0;
    ASSERT_EQ(dosrt::DivMod64(n, d, &rem), n / d) << n << " / " << d;
    ASSERT_EQ(rem, n % d) << n << " % " << d;
  }
}

TEST(DosRuntime, LdexpEdges) {
  // The small multiples of denorm_min show the rounding. Halved, denorm_min is a tie between 0 and
  // one unit and goes to 0, while 3 * denorm_min is a tie between one unit and two and goes to
  // two, the even one each time.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           1.5,
                           0.75,
                           std::numeric_limits<double>::denorm_min(),
                           3 * std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           0x1.fffffffffffffp-1,
                           0x1.0000000000001p0,
                           0x1.8p0,
                           0x1.4p0};
  // Around the subnormal range (ties to even at every shift), the overflow
  // and far beyond both.
  const int exponents[] = {0,     1,     -1,    52,    -52,   -1022, -1023, -1024, -1073, -1074, -1075,
                           -1076, -1077, -1100, 1023,  1024,  2000,  -2000, 2098,  -2098, 100000, -100000,
                           std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (double v : values) {
    for (int e : exponents) {
      EXPECT_EQ(BitsOf(dosrt::Ldexp(v, e)), BitsOf(std::ldexp(v, e))) << std::hexfloat << v << " * 2^" << e;
    }
  }
  // Kept out of the table above because the bits of a NaN are not compared; it only has to stay a
  // NaN.
  EXPECT_TRUE(std::isnan(dosrt::Ldexp(std::numeric_limits<double>::quiet_NaN(), 3)));
}

TEST(DosRuntime, LdexpOfManyValues) {
  std::mt19937_64 random(18);
  for (int i = 0; i < 300000; ++i) {
    const double v = OfBits(random());
    if (std::isnan(v)) continue;
    // From -2200 to 2199, a little more than the 2098 powers of two between the smallest subnormal
    // and overflow, so results of zero and infinity turn up along with the ordinary ones.
    const int e = static_cast<int>(random() % 4400) - 2200;
    ASSERT_EQ(BitsOf(dosrt::Ldexp(v, e)), BitsOf(std::ldexp(v, e))) << std::hexfloat << v << " * 2^" << e;
  }
}

TEST(DosRuntime, FixedDigitsEdges) {
  // The exact ties at six decimals go 0.0078125 to 0.007812 and 0.0234375 to 0.023438; with no
  // decimals 0.5, 2.5 and 3.5 give 0, 2 and 4. By contrast 0.0000005 and 0.0000015 only look like
  // ties: no double holds them exactly, so the digits have to follow the binary value.
  const double values[] = {0.0,
                           -0.0,
                           0.0001,
                           1e-4,
                           0.000125,
                           1.0 / 44100,
                           0.0000004,
                           0.0000005,
                           0.0000015,
                           // Exact ties at six decimals, to even either way.
                           0.0078125,
                           0.0234375,
                           2.5,
                           3.5,
                           0.5,
                           123.456789,
                           3.7011e-3,
                           999999.9999995,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           9.99999999999999985e92,
                           1e93,
                           0x1p64,
                           0x1p53 + 1,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (double v : values) {
    for (int decimals = 0; decimals <= dosrt::FixedDecimalsMax; ++decimals) {
      EXPECT_EQ(Fixed(v, decimals), Printf(v, decimals)) << std::hexfloat << v << " with " << decimals;
    }
  }
}

TEST(DosRuntime, FixedDigitsOfManyValues) {
  std::mt19937_64 random(19);
  for (int i = 0; i < 200000; ++i) {
    const double v = AnyDouble(random);
    // Every other value is printed with six decimals, the rest with any count from 0 to the
    // maximum.
    const int decimals = i % 2 == 0 ? 6 : static_cast<int>(random() % (dosrt::FixedDecimalsMax + 1));
    ASSERT_EQ(Fixed(v, decimals), Printf(v, decimals)) << std::hexfloat << v << " with " << decimals;
  }
}

TEST(DosRuntime, FixedDigitsRefuseWhatDoesNotFit) {
  // Eight bytes are just enough for the seven characters of "0.00010" and the NUL, so one decimal
  // more tips the result from accepted to refused.
  char text[8];
  EXPECT_EQ(dosrt::FormatFixed(0.0001, 6, text, sizeof text), 0u);  // "0.000100" and its NUL: 9 bytes
  EXPECT_EQ(dosrt::FormatFixed(0.0001, 5, text, sizeof text), 7u);
  EXPECT_STREQ(text, "0.00010");
  // A count of decimals outside 0 to FixedDecimalsMax is refused with the same 0 as a text that
  // does not fit.
  EXPECT_EQ(dosrt::FormatFixed(1.0, -1, text, sizeof text), 0u);
  EXPECT_EQ(dosrt::FormatFixed(1.0, dosrt::FixedDecimalsMax + 1, text, sizeof text), 0u);
  // The largest negative value with the most decimals has to fill FixedTextMax exactly. This ties
  // the constant to the real longest text, and the buffer in Fixed relies on it.
  char longest[dosrt::FixedTextMax + 1];
  EXPECT_EQ(dosrt::FormatFixed(-std::numeric_limits<double>::max(), dosrt::FixedDecimalsMax, longest, sizeof longest),
            dosrt::FixedTextMax);
}

}  // namespace
