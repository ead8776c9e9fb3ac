// The synthetic lines and the scoring (Line.h).
#include "Line.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <cstring>

extern "C" {
#include "tonetab/keypad.h"
}

namespace keypadtest {
namespace {

constexpr double kPi = 3.14159265358979323846;
const double kLow[4] = {697, 770, 852, 941};
const double kHigh[4] = {1209, 1336, 1477, 1633};
// Row by row, four keys to a low tone, so a key's index divided by 4 picks its low tone and the
// remainder its high tone.
const char kKeys[] = "123A456B789C*0#D";

// Peak amplitude of a sine at this level: 0 dBFS gives 32767, -20 dBFS gives 3276.7.
double Amplitude(double dbfs) { return 32767.0 * std::pow(10.0, dbfs / 20.0); }

} // namespace

// Draws follow one fixed order, so inserting or moving a draw changes the samples of all seeds.
// The digits must be non-empty and drawn from kKeys, since they index it unchecked.
Keyed Synthesize(const Line &line, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::normal_distribution<double> gauss(0.0, 1.0);
  const double rate = line.rate;
  const double nominal_low = (line.low_dbm[0] + line.low_dbm[1]) / 2;
  // The background's levels, from the nominal key.
  const double low_power = std::pow(Amplitude(nominal_low + kDbm0), 2) / 2;
  // Follows the twist but ignores low_on and high_on, so a tone switched off doesn't change the
  // noise.
  const double high_power = low_power * std::pow(10.0, line.twist_db / 10);
  double sigma = 0;
  if (line.snr_db > kOff) sigma = std::sqrt((low_power + high_power) / std::pow(10.0, line.snr_db / 10));
  // Takes precedence when both noise settings are given. Noise spreads evenly up to rate / 2, so
  // at 8 kHz only 3000/4000 of its power lies within 3 kHz, and the variance is divided by 0.75 to
  // make up for it.
  if (line.noise_3k_db > kOff)
    sigma = std::sqrt(low_power * std::pow(10.0, line.noise_3k_db / 10) / std::min(1.0, 3000.0 / (rate / 2)));
  std::vector<double> keys; // the keys alone (for the echo)
  Keyed out;
  auto lead = static_cast<size_t>(line.lead_ms * rate / 1000);
  keys.assign(lead, 0.0);
  for (unsigned i = 0; i < line.keys; ++i) {
    const char key = line.digits[i % line.digits.size()];
    // '5' is at index 5: row 1, column 1, hence 770 and 1336 Hz.
    const auto at = static_cast<size_t>(std::strchr(kKeys, key) - kKeys);
    const double level = line.low_dbm[0] + (line.low_dbm[1] - line.low_dbm[0]) * unit(random) + kDbm0;
    double f[2] = {kLow[at / 4], kHigh[at % 4]};
    const double offset[2] = {line.offset_low, line.offset_high};
    for (int g = 0; g < 2; ++g) {
      // Drawn even when no error is set, which keeps the later draws the same with and without
      // one. For 697 Hz, 0.015 and 2 Hz move the tone by 12.455 Hz up or down.
      const double sign = unit(random) < 0.5 ? -1.0 : 1.0;
      if (offset[g] != 0 || line.offset_hz != 0) f[g] += sign * (offset[g] * f[g] + line.offset_hz);
    }
    const double a[2] = {line.low_on ? Amplitude(level) : 0.0,
                         line.high_on ? Amplitude(level + line.twist_db) : 0.0};
    const double phase[2] = {2 * kPi * unit(random), 2 * kPi * unit(random)};
    double third_a = 0, third_f = 0;
    if (line.third_db > kOff) {
      third_a = Amplitude(level + line.third_db);
      // Redraws until the tone is at least 4% from every table frequency, so it can't stand in for
      // a key's own tone.
      do {
        third_f = 300 + 3100 * unit(random);
      } while (std::any_of(std::begin(kLow), std::end(kLow), [&](double t) { return std::fabs(third_f - t) < 0.04 * t; }) ||
               std::any_of(std::begin(kHigh), std::end(kHigh), [&](double t) { return std::fabs(third_f - t) < 0.04 * t; }));
    }
    const auto tone = static_cast<size_t>(line.tone_ms * rate / 1000);
    const auto pause = static_cast<size_t>(line.pause_ms * rate / 1000);
    out.digits += key;
    // Taken from the samples written so far, so rounding tone and pause down to whole samples
    // never shifts these times from the signal.
    out.start_s.push_back(keys.size() / rate);
    out.end_s.push_back((keys.size() + tone) / rate);
    for (size_t n = 0; n < tone; ++n) {
      const double t = n / rate;
      keys.push_back(a[0] * std::sin(2 * kPi * f[0] * t + phase[0]) + a[1] * std::sin(2 * kPi * f[1] * t + phase[1]) +
                     third_a * std::sin(2 * kPi * third_f * t));
    }
    keys.insert(keys.end(), pause, 0.0);
  }
  keys.insert(keys.end(), lead, 0.0);
  const auto echo = static_cast<size_t>(line.echo_ms * rate / 1000);
  // Applied below to the clean keys, so the echo repeats once and carries no noise or dial tone.
  const double echo_gain = line.echo_db > kOff ? std::pow(10.0, line.echo_db / 20) : 0.0;
  const double dial = line.dial_dbm > kOff ? Amplitude(line.dial_dbm + kDbm0) : 0.0;
  const double dial_phase = 2 * kPi * unit(random);
  out.samples.resize(keys.size());
  for (size_t n = 0; n < keys.size(); ++n) {
    double v = keys[n];
    if (echo_gain > 0 && n >= echo) v += echo_gain * keys[n - echo];
    if (dial > 0) v += dial * (std::sin(2 * kPi * 350 * n / rate + dial_phase) + std::sin(2 * kPi * 440 * n / rate));
    if (sigma > 0) v += sigma * gauss(random);
    // Clamped first, as a sum beyond 16 bits would not survive the cast.
    out.samples[n] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
  }
  return out;
}

Score Decode(const Keyed &keyed, unsigned rate, int floor_dbfs, int track_db) {
  keypad_config config;
  keypad_defaults(&config);
  config.rate = rate;
  config.floor_dbfs = floor_dbfs;
  config.track_db = track_db;
  keypad_receiver r;
  keypad_init(&r, &config);
  std::vector<unsigned> answers(keyed.digits.size(), 0);
  std::vector<bool> right(keyed.digits.size(), false);
  Score score;
  // Runs one step past the last sample, for keypad_end.
  for (size_t n = 0; n <= keyed.samples.size(); ++n) {
    // The end of the input answers a key still on.
    const char d = n < keyed.samples.size() ? keypad_sample(&r, keyed.samples[n]) : keypad_end(&r);
    if (!d) continue;
    const double t = static_cast<double>(n) / rate;
    // The key under way or last ended.
    size_t k = 0;
    while (k + 1 < keyed.start_s.size() && keyed.start_s[k + 1] <= t) ++k;
    if (keyed.start_s.empty() || t < keyed.start_s[0]) {
      ++score.extra;
      continue;
    }
    // The first answer settles the key: a wrong one stays wrong even if the right digit follows,
    // and each later answer counts as extra, even a repeat of the right digit.
    if (++answers[k] == 1 && d == keyed.digits[k]) right[k] = true;
    else if (answers[k] > 1) ++score.extra;
  }
  // Right, wrong and missed add up to the number of keys; extra is counted apart.
  for (size_t k = 0; k < answers.size(); ++k) {
    if (answers[k] == 0) ++score.missed;
    else if (right[k]) ++score.right;
    else ++score.wrong;
  }
  return score;
}

namespace {
double Wilson(unsigned k, unsigned n, double sign) {
  // Without trials the interval is the widest possible, 0 to 1.
  if (n == 0) return sign < 0 ? 0.0 : 1.0;
  const double z = 3.29; // two-sided 99.9%
  const double p = static_cast<double>(k) / n;
  const double d = 1 + z * z / n;
  const double c = p + z * z / (2 * n);
  const double s = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n));
  return (c + sign * s) / d;
}
} // namespace

double WilsonLow(unsigned k, unsigned n) { return Wilson(k, n, -1); }
// For 1,280 trials, one success gives about 0.0099 and two about 0.0113, so a 1% limit allows just
// one.
double WilsonHigh(unsigned k, unsigned n) { return Wilson(k, n, +1); }

} // namespace keypadtest
