// Synthetic keyed lines for the receiver's tests: keys (two tones each,
// with their levels, twist and frequency errors) and pauses over white
// noise, a dial tone, a third tone and an echo, at any rate; and the
// receiver's digits scored against the keys.
#ifndef TONETAB_TESTS_RECEIVER_LINE_H
#define TONETAB_TESTS_RECEIVER_LINE_H

#include <cstdint>
#include <string>
#include <vector>

namespace keypadtest {

// 0 dBm0 as dBFS (a full-scale sine is 0 dBFS): G.711's digital milliwatt.
constexpr double kDbm0 = -3.17;
constexpr double kOff = -1000.0;

struct Line {
  unsigned rate = 8000;
  std::string digits = "123A456B789C*0#D"; // keyed in turn, repeated
  unsigned keys = 16;
  double tone_ms = 40, pause_ms = 40;
  double low_dbm[2] = {-10, -10};  // the low tone's level, drawn in [0, 1]
  double twist_db = 0;             // the high tone over the low
  double offset_low = 0, offset_high = 0; // relative frequency errors (sign drawn)
  double offset_hz = 0;            // added to each error's size, same sign
  bool low_on = true, high_on = true;
  double snr_db = kOff;            // white noise 0..rate/2: the pair's power over it
  double noise_3k_db = kOff;       // or: noise in 3 kHz over the low tone's power
  double dial_dbm = kOff;          // 350 + 440 Hz, each tone at this level, all through
  double third_db = kOff;          // a third tone during keys, over the low tone
  double echo_db = kOff, echo_ms = 150; // a delayed copy of the keys
  double lead_ms = 60;
};

struct Keyed {
  std::vector<int16_t> samples;
  std::string digits;              // the keys, in order
  std::vector<double> start_s, end_s; // each key's tone
};

// The line for seed (deterministic).
Keyed Synthesize(const Line &line, unsigned seed);

struct Score {
  unsigned right = 0, wrong = 0, missed = 0, extra = 0;
};

// Runs the receiver (config.rate = line's) over keyed and scores it: a digit
// answered between a key's start and the next key's start is that key's;
// one answer right, a different digit or a second answer wrong (extra).
Score Decode(const Keyed &keyed, unsigned rate, int floor_dbfs = -45, int track_db = 20);

// The Wilson interval's bounds of k successes in n at about 99.9%.
double WilsonLow(unsigned k, unsigned n);
double WilsonHigh(unsigned k, unsigned n);

} // namespace keypadtest

#endif
