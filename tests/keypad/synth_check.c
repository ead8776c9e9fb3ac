/* The synthetic lines are what they claim: keyed digits as the truth says,
 * levels in dBFS, twist, offsets, noise at its SNR, echo, resampling at
 * unchanged level and frequency, clipping, determinism, and the score's
 * alignment. Prints each failed check; status 1 if any. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "synth.h"

#define PI 3.14159265358979323846
#define MAX (48000 * 4)

static keysynth s;
static int16_t x[MAX];
static int failed;

static void check(int ok, const char *what, double got, double want) {
  if (!ok) {
    printf("FAILED: %s: %.4f, want %.4f\n", what, got, want);
    failed = 1;
  }
}

static size_t render(const keysynth_config *c, unsigned long seed, char *truth, size_t size) {
  size_t n;
  if (keysynth_start(&s, c, seed, truth, size) != 0) return 0;
  n = keysynth_next(&s, x, MAX);
  return n;
}

/* The level, dBFS, of the tone at f over samples [a, b) (a Goertzel power,
 * Hann-windowed so that neighbouring tones do not leak). */
static double tone_dbfs(double f, unsigned rate, size_t a, size_t b) {
  double re = 0, im = 0, wsum = 0;
  size_t i;
  for (i = a; i < b; ++i) {
    const double w = 0.5 - 0.5 * cos(2 * PI * (double)(i - a) / (double)(b - a));
    re += w * x[i] * cos(2 * PI * f * (double)i / rate);
    im += w * x[i] * sin(2 * PI * f * (double)i / rate);
    wsum += w;
  }
  return 20 * log10(2 * sqrt(re * re + im * im) / wsum / 32767.0);
}

static double rms_dbfs(size_t a, size_t b) {
  double sum = 0;
  size_t i;
  for (i = a; i < b; ++i) sum += (double)x[i] * x[i];
  return 10 * log10(sum / (double)(b - a) / (32767.0 * 32767.0 / 2));
}

int main(void) {
  static const unsigned rates[4] = {8000, 16000, 44100, 48000};
  keysynth_config c;
  char truth[64];
  size_t n;
  int r;

  /* The digits keyed, in turn, at each rate and resampled from 8 kHz; each
   * key's two tones at their levels (twist 6 dB), nothing between keys. */
  for (r = 0; r < 8; ++r) {
    const unsigned rate = rates[r % 4];
    char what[96];
    double low, high;
    size_t at, len;
    keysynth_defaults(&c, rate);
    if (r >= 4) c.source_rate = 8000;
    c.digits = "5D*";
    c.keys = 4;
    c.tone_ms[0] = c.tone_ms[1] = 200;
    c.pause_ms[0] = c.pause_ms[1] = 100;
    c.low_dbfs[0] = c.low_dbfs[1] = -20;
    c.twist_db[0] = c.twist_db[1] = 6;
    n = render(&c, 1, truth, sizeof truth);
    sprintf(what, "%u Hz%s: samples", rate, r >= 4 ? " from 8 kHz" : "");
    check(fabs((double)n - (double)keysynth_estimate(&c)) <= 2, what, (double)n, (double)keysynth_estimate(&c));
    sprintf(what, "%u Hz%s: truth %s", rate, r >= 4 ? " from 8 kHz" : "", truth);
    check(strcmp(truth, "5D*5") == 0, what, 0, 0);
    keysynth_tones('D', &low, &high);
    at = (size_t)(0.1 * rate) + (size_t)(0.3 * rate) + (size_t)(0.02 * rate); /* inside the second key */
    len = (size_t)(0.16 * rate);
    sprintf(what, "%u Hz%s: the lower tone's level", rate, r >= 4 ? " from 8 kHz" : "");
    check(fabs(tone_dbfs(low, rate, at, at + len) + 20) < 0.1, what, tone_dbfs(low, rate, at, at + len), -20);
    sprintf(what, "%u Hz%s: the upper tone's level", rate, r >= 4 ? " from 8 kHz" : "");
    check(fabs(tone_dbfs(high, rate, at, at + len) + 14) < 0.1, what, tone_dbfs(high, rate, at, at + len), -14);
    sprintf(what, "%u Hz%s: the pause is silent", rate, r >= 4 ? " from 8 kHz" : "");
    at = (size_t)(0.1 * rate) + (size_t)(0.2 * rate) + (size_t)(0.01 * rate);
    check(rms_dbfs(at, at + (size_t)(0.08 * rate)) < -90, what, rms_dbfs(at, at + (size_t)(0.08 * rate)), -90);
  }

  /* Offsets: 2% and 10 Hz off, on the lower tone only. */
  keysynth_defaults(&c, 8000);
  c.digits = "1";
  c.tone_ms[0] = c.tone_ms[1] = 500;
  c.offset[0] = c.offset[1] = 0.02;
  c.offset_hz = 10;
  c.offset_tones = KEYSYNTH_LOW;
  n = render(&c, 7, truth, sizeof truth);
  {
    const double up = 697 * 1.02 + 10, down = 697 * 0.98 - 10;
    const double a = tone_dbfs(up, 8000, 800, 4800), b = tone_dbfs(down, 8000, 800, 4800);
    const double level = a > b ? a : b;
    check(fabs(level - c.low_dbfs[0]) < 0.1, "the offset lower tone's level", level, c.low_dbfs[0]);
    check(tone_dbfs(1209, 8000, 800, 4800) > c.low_dbfs[0] - 0.1, "the upper tone stays", tone_dbfs(1209, 8000, 800, 4800),
          c.low_dbfs[0]);
  }

  /* White noise at 6 dB whole-band SNR, and 12 dB below the lower tone in
   * a 3 kHz band, over 4 s of background alone. */
  keysynth_defaults(&c, 16000);
  c.keys = 0;
  c.background_ms = 4000;
  c.low_dbfs[0] = c.low_dbfs[1] = -20;
  c.snr_db = 6;
  n = render(&c, 3, truth, sizeof truth);
  check(n == 64000, "background length", (double)n, 64000);
  /* The pair: two tones at -20 dBFS, 3 dB above one; the noise 6 dB below. */
  check(fabs(rms_dbfs(0, n) - (-20 + 3.0103 - 6)) < 0.1, "noise at 6 dB SNR", rms_dbfs(0, n), -20 + 3.0103 - 6);
  check(strcmp(truth, "") == 0, "no digits in the background", 0, 0);
  c.snr_db = KEYSYNTH_OFF;
  c.noise_3k_db = -12;
  n = render(&c, 3, truth, sizeof truth);
  {
    const double want = -20 - 12 + 10 * log10(8000.0 / 3000.0);
    check(fabs(rms_dbfs(0, n) - want) < 0.1, "noise 12 dB below the lower tone in 3 kHz", rms_dbfs(0, n), want);
  }
  /* Radio-like speech at 0 dB: its rms is the lower tone's. */
  c.noise_3k_db = KEYSYNTH_OFF;
  c.radio_db = 0;
  n = render(&c, 3, truth, sizeof truth);
  check(fabs(rms_dbfs(0, n) + 20) < 1.5, "radio-like speech's level", rms_dbfs(0, n), -20);
  check(tone_dbfs(100, 16000, 0, n) < -60, "radio-like speech has no low hum", tone_dbfs(100, 16000, 0, n), -60);

  /* Dial tone 10 dB over the lower tone; an echo 20 dB down, 150 ms on. */
  keysynth_defaults(&c, 8000);
  c.digits = "0";
  c.tone_ms[0] = c.tone_ms[1] = 100;
  c.pause_ms[0] = c.pause_ms[1] = 300;
  c.low_dbfs[0] = c.low_dbfs[1] = -30;
  c.dial_db = 10;
  c.echo_db = -20;
  n = render(&c, 5, truth, sizeof truth);
  check(fabs(tone_dbfs(350, 8000, 3000, 3800) + 20) < 0.1, "dial tone", tone_dbfs(350, 8000, 3000, 3800), -20);
  /* The key is 800..1600, its echo 2000..2800. */
  check(fabs(tone_dbfs(941, 8000, 2000, 2800) + 50) < 0.3, "the echo's level", tone_dbfs(941, 8000, 2000, 2800), -50);
  check(tone_dbfs(941, 8000, 2900, 3700) < -80, "nothing after the echo", tone_dbfs(941, 8000, 2900, 3700), -80);

  /* Clipping at 16 bits; the same seed the same samples, another seed
   * other phases. */
  keysynth_defaults(&c, 8000);
  c.digits = "8";
  c.low_dbfs[0] = c.low_dbfs[1] = 0;
  n = render(&c, 9, truth, sizeof truth);
  check(s.clipped > 0, "clipped samples counted", (double)s.clipped, 1);
  {
    static int16_t y[MAX];
    int same;
    memcpy(y, x, n * sizeof x[0]);
    render(&c, 9, truth, sizeof truth);
    check(memcmp(x, y, n * sizeof x[0]) == 0, "a seed's samples", 0, 0);
    render(&c, 10, truth, sizeof truth);
    same = memcmp(x, y, n * sizeof x[0]) == 0;
    check(!same, "another seed's samples", 0, 0);
  }

  /* The score: right in order, the rest missed and wrong. */
  {
    static const struct {
      const char *keyed, *heard;
      unsigned long right, wrong, missed;
    } cases[] = {{"1234", "1234", 4, 0, 0}, {"1234", "1244", 3, 1, 1}, {"1234", "", 0, 0, 4},
                 {"", "77", 0, 2, 0},       {"1234", "21345", 3, 2, 1}, {"5555", "555", 3, 0, 1}};
    static char keyed[1201], heard[3001];
    size_t k;
    keysynth_score sc = {0, 0, 0, 0};
    /* One piece, heard far longer than keyed: 600 keyed, heard each and
     * 1,100 extra at the end. */
    for (k = 0; k < 600; ++k) keyed[k] = heard[k] = keysynth_keys[k % 16];
    for (; k < 1700; ++k) heard[k] = '*';
    keysynth_align(&sc, keyed, heard);
    check(sc.keyed == 600 && sc.right == 600 && sc.missed == 0 && sc.wrong == 1100, "600 keyed, 1,700 heard",
          (double)sc.wrong, 1100);
    /* Two pieces: 1,200 keyed, an extra '*' heard after every other key. */
    memset(&sc, 0, sizeof sc);
    memset(heard, 0, sizeof heard);
    for (k = 0; k < 1200; ++k) keyed[k] = keysynth_keys[k % 16];
    for (k = 0; k < 1800; ++k) heard[k] = k % 3 == 2 ? '*' : keysynth_keys[(k / 3 * 2 + k % 3) % 16];
    keysynth_align(&sc, keyed, heard);
    check(sc.keyed == 1200 && sc.right == 1200 && sc.missed == 0 && sc.wrong == 600, "1,200 keyed in two pieces",
          (double)sc.right, 1200);
    for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
      keysynth_score sc = {0, 0, 0, 0};
      keysynth_align(&sc, cases[k].keyed, cases[k].heard);
      check(sc.right == cases[k].right && sc.wrong == cases[k].wrong && sc.missed == cases[k].missed &&
                sc.keyed == strlen(cases[k].keyed),
            cases[k].heard, (double)sc.right, (double)cases[k].right);
    }
  }
  if (!failed) puts("the synthetic lines are as they claim");
  return failed;
}
