// The conditions a keypad receiver is held to, as lines (Line.h): each
// accepted (every key heard right) or refused (no digit).
#ifndef TONETAB_TESTS_RECEIVER_CONDITIONS_H
#define TONETAB_TESTS_RECEIVER_CONDITIONS_H

#include <cmath>
#include <vector>

#include "Line.h"

namespace keypadtest {

struct Condition {
  const char *name;
  bool accept;
  Line line;
  int floor_dbfs = -45;
  double least_right = 0.98; // accepted: the share of keys right at least
};

inline std::vector<Condition> Conditions() {
  std::vector<Condition> c;
  auto add = [&](const char *name, bool accept, auto change) {
    Condition k{name, accept, Line{}};
    change(k.line);
    c.push_back(k);
  };
  // The data sheet's rows: 40 ms tones and 40 ms pauses throughout.
  add("levels -29..+1 dBm0", true, [](Line &l) { l.low_dbm[0] = -29, l.low_dbm[1] = 1 - 0.0; });
  add("twist +8 dB", true, [](Line &l) { l.twist_db = 8, l.low_dbm[0] = l.low_dbm[1] = -20; });
  add("twist -8 dB", true, [](Line &l) { l.twist_db = -8; });
  add("twist +4 dB", true, [](Line &l) { l.twist_db = 4; });
  add("twist -4 dB", true, [](Line &l) { l.twist_db = -4; });
  add("frequency +-(1.5% + 2 Hz) both", true, [](Line &l) { l.offset_low = l.offset_high = 0.015, l.offset_hz = 2; });
  add("frequency +-3.5% low", false, [](Line &l) { l.offset_low = 0.035; });
  add("frequency +-3.5% high", false, [](Line &l) { l.offset_high = 0.035; });
  // In noise, with tones long enough to be answered before they settle: a
  // key's first windows, as the band-pass rises, bend its frequency toward
  // the table's.
  add("frequency +-3.6% low, 80 ms tones, SNR 15 dB", false,
      [](Line &l) { l.offset_low = 0.036, l.tone_ms = 80, l.snr_db = 15; });
  add("third tone -16 dB", true, [](Line &l) { l.third_db = -16; });
  add("noise -12 dB in 3 kHz", true, [](Line &l) { l.noise_3k_db = -12; });
  add("noise -12 dB, keys at -29 dBm0", true, [](Line &l) { l.noise_3k_db = -12, l.low_dbm[0] = l.low_dbm[1] = -29; });
  add("dial tone 22 dB over -29 dBm0 keys", true,
      [](Line &l) { l.dial_dbm = -7, l.low_dbm[0] = l.low_dbm[1] = -29; });
  // A dial tone as strong as the keys: the bands hold half the power only.
  add("dial tone -7 dBm0 under -10 dBm0 keys", true, [](Line &l) { l.dial_dbm = -7; });
  add("dial tone alone", false, [](Line &l) { l.dial_dbm = -7, l.low_on = l.high_on = false; });
  add("low tone alone", false, [](Line &l) { l.high_on = false; });
  add("high tone alone", false, [](Line &l) { l.low_on = false; });
  // Duration.
  add("23 ms tones", false, [](Line &l) { l.tone_ms = 23; });
  add("40 ms tones, 40 ms pauses, one key", true, [](Line &l) { l.digits = "5"; });
  // Noise over the whole band.
  add("whole-band SNR 6 dB", true, [](Line &l) { l.snr_db = 6; });
  add("whole-band SNR 3 dB", true, [](Line &l) { l.snr_db = 3; });
  c.back().least_right = 0.95; // 40 ms keys at 3 dB: 95% at least
  // Level: the floor and the recent keys.
  add("keys at -30 dBFS", true, [](Line &l) { l.low_dbm[0] = l.low_dbm[1] = -30 - kDbm0; });
  add("keys at -50 dBFS (under the floor)", false, [](Line &l) { l.low_dbm[0] = l.low_dbm[1] = -50 - kDbm0; });
  add("echo 20 dB down, 150 ms", true, [](Line &l) { l.echo_db = -20, l.pause_ms = 400, l.digits = "1397"; });
  add("echo 20 dB down, 150 ms, 40 ms pauses", true, [](Line &l) { l.echo_db = -20, l.tone_ms = 50, l.pause_ms = 50; });
  // Rates: the same keys at other rates.
  for (unsigned rate : {11025u, 16000u, 44100u, 48000u}) {
    Condition k{rate == 11025u   ? "11.025 kHz, SNR 6 dB"
                : rate == 16000u ? "16 kHz, SNR 6 dB"
                : rate == 44100u ? "44.1 kHz, SNR 6 dB"
                                 : "48 kHz, SNR 6 dB",
                true, Line{}};
    k.line.rate = rate;
    k.line.snr_db = 6 + 10 * std::log10(rate / 8000.0); // the same noise within 0..4 kHz
    c.push_back(k);
  }
  return c;
}

} // namespace keypadtest

#endif
