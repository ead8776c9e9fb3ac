// The keypad receiver over the conditions a DTMF receiver is held to, each
// over 20 checking seeds (1000..1019; keypad_tune tunes on 1..20), its
// rates asserted with their 99.9% Wilson intervals.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Conditions.h"
#include "Line.h"

extern "C" {
#include "tonetab/keypad.h"
}

namespace keypadtest {

// A condition by its name in the tests' output.
void PrintTo(const Condition &c, std::ostream *os) { *os << c.name; }

namespace {

constexpr unsigned kSeeds = 20;
constexpr unsigned kFirstSeed = 1000;

Score Over(const Condition &c, unsigned keys) {
  Score total;
  for (unsigned seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    Line line = c.line;
    line.keys = keys;
    const Score s = Decode(Synthesize(line, seed), line.rate, c.floor_dbfs);
    total.right += s.right;
    total.wrong += s.wrong;
    total.missed += s.missed;
    total.extra += s.extra;
  }
  return total;
}

class Condition_ : public ::testing::TestWithParam<Condition> {};

// 64 keys a seed, 1,280 a condition. Accepted: the share of keys right at
// least least_right (the interval's low end; 98% for most), wrong digits
// under 1% (its high end). Refused: digits under 1% of keys.
TEST_P(Condition_, HeldTo) {
  const Condition &c = GetParam();
  const Score s = Over(c, 64);
  const unsigned n = s.right + s.wrong + s.missed;
  if (c.accept) {
    EXPECT_GE(WilsonLow(s.right, n), c.least_right) << s.right << " of " << n << " right, " << s.missed << " missed";
    EXPECT_LE(WilsonHigh(s.wrong + s.extra, n), 0.01) << s.wrong << " wrong, " << s.extra << " extra of " << n;
  } else {
    const unsigned answered = s.right + s.wrong + s.extra;
    EXPECT_LE(WilsonHigh(answered, n), 0.01) << answered << " digits for " << n << " keys";
  }
}

std::string Name(const ::testing::TestParamInfo<Condition> &info) {
  std::string name;
  for (const char *p = info.param.name; *p; ++p) {
    if (*p == '+') name += "plus";
    else if (*p == '-') name += "minus";
    else name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, Condition_, ::testing::ValuesIn(Conditions()), Name);

} // namespace
} // namespace keypadtest
