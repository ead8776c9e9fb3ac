// The keypad receiver over the conditions a DTMF receiver is held to, each
// over 20 checking seeds (1000..1019; keypad_tune tunes on 1..20), its
// rates asserted with their 99.9% Wilson intervals.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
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

// A key whose windows begin with a faint, off-frequency start of the same
// digit (as noise between keys sometimes names the next key just before
// it): 24 ms 20 dB down with its low tone 5% high, whose turns alone would
// be far off the tone's, then 40 ms of the key. The key is heard from its
// own rise: once, right, whatever the start's place in a window.
TEST(Receiver, KeyTakenFromItsRise) {
  const double low[4] = {697, 770, 852, 941}, high[4] = {1209, 1336, 1477, 1633};
  const char keys[] = "123A456B789C*0#D";
  const double pi = 3.14159265358979323846, rate = 8000;
  for (unsigned key : {0u, 5u, 10u, 14u}) {
    for (unsigned shift : {0u, 21u, 42u}) {
      Keyed keyed;
      const unsigned lead = 480 + shift, start = 192, tone = 320;
      const double fl = low[key / 4], fh = high[key % 4];
      keyed.samples.assign(lead + start + tone + 800, 0);
      for (unsigned n = 0; n < start + tone; ++n) {
        const bool faint = n < start;
        const double a = faint ? 1000 : 10000, t = n / rate;
        keyed.samples[lead + n] =
            static_cast<int16_t>(a * (std::sin(2 * pi * fl * (faint ? 1.05 : 1.0) * t) + std::sin(2 * pi * fh * t + 1)));
      }
      keyed.digits = std::string(1, keys[key]);
      keyed.start_s = {lead / rate};
      keyed.end_s = {(lead + start + tone) / rate};
      const Score s = Decode(keyed, 8000);
      EXPECT_EQ(s.right, 1u) << keys[key] << " shifted " << shift << ": " << s.missed << " missed, " << s.wrong
                             << " wrong";
      EXPECT_EQ(s.extra, 0u) << keys[key] << " shifted " << shift;
    }
  }
}

// A pair at key 1's tones (shifted 0..63 samples in its first window),
// its low tone jumping 4.5% up three windows after the one it starts in
// (a voice's harmonics gliding away; the band-pass shows the jump in the
// pair's fifth window), or steady; of 40 or 80 ms. A pair that goes on
// past five windows is judged by how its frequencies held over all five:
// the jump gives no digit, though the pair's first four windows hold the
// key.
// Steady, an 80 ms pair is answered while it is on; a 40 ms one within
// three windows of its end.
TEST(Receiver, AnsweredByFiveWindows) {
  struct Case {
    const char *name;
    bool jump;
    unsigned tone;   // samples
    bool digit;
  };
  const Case cases[] = {{"80 ms, jumping", true, 640, false},
                        {"80 ms, steady", false, 640, true},
                        {"40 ms, steady", false, 320, true}};
  const double pi = 3.14159265358979323846, rate = 8000;
  for (const Case &c : cases) {
    for (unsigned shift : {0u, 16u, 32u, 48u, 63u}) {
      keypad_receiver r;
      keypad_init(&r, nullptr);
      const unsigned start = 640 + shift, jump = (start / 64 + 3) * 64, end = start + c.tone;
      double phase = 0;
      unsigned answers = 0, at = 0;
      for (unsigned n = 0; n < end + 800; ++n) {
        double x = 0;
        if (n >= start && n < end) {
          phase += 2 * pi * 697 * (c.jump && n >= jump ? 1.045 : 1.0) / rate;
          x = 8000 * (std::sin(phase) + std::sin(2 * pi * 1209 * (n - start) / rate));
        }
        if (keypad_sample(&r, static_cast<int16_t>(x)) == '1') {
          ++answers;
          at = n;
        }
      }
      EXPECT_EQ(answers, c.digit ? 1u : 0u) << c.name << ", shifted " << shift;
      if (c.digit && answers == 1u) {
        if (c.tone > 320u) {
          EXPECT_LT(at, end) << c.name << ", shifted " << shift;
        }
        EXPECT_LE(at, end + 3u * 64u) << c.name << ", shifted " << shift;
      }
    }
  }
}

// A key still on when the input ends: keypad_end answers one of 40 ms
// (shorter than six windows, so not answered yet), and nothing for one of
// 80 ms, answered while it was on; after a pause, nothing.
TEST(Receiver, EndAnswersAKeyStillOn) {
  struct Case {
    unsigned tone, pause; // samples
    char by_samples, at_end;
  };
  const Case cases[] = {{320, 0, 0, '5'}, {640, 0, '5', 0}, {320, 400, '5', 0}};
  const double pi = 3.14159265358979323846, rate = 8000;
  for (const Case &c : cases) {
    keypad_receiver r;
    keypad_init(&r, nullptr);
    char heard = 0;
    for (unsigned n = 0; n < 480 + c.tone + c.pause; ++n) {
      const double t = n < 480 || n >= 480 + c.tone ? 0 : (n - 480) / rate;
      const double x = t > 0 ? 8000 * (std::sin(2 * pi * 770 * t) + std::sin(2 * pi * 1336 * t)) : 0;
      const char d = keypad_sample(&r, static_cast<int16_t>(x));
      if (d) heard = d;
    }
    EXPECT_EQ(heard, c.by_samples) << c.tone << " samples, pause " << c.pause;
    EXPECT_EQ(keypad_end(&r), c.at_end) << c.tone << " samples, pause " << c.pause;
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
