/* The keypad receiver as firmware: a keyed sequence is synthesised sample
 * by sample (as an ADC at 8 kHz would give it: two tones at -15.6 dBFS each,
 * 60 ms on, 60 ms off) and decoded as it comes; the digits heard end up in
 * keypad_heard. No host services: for arm-none-eabi, avr (or any C99
 * target). */
#include <stdint.h>

#include "tonetab/keypad.h"

#define TONE_MS 60u
#define PAUSE_MS 60u
#define SAMPLES_PER_KEY ((TONE_MS + PAUSE_MS) * 8u)
#define KEYS 6u

static const char sequence[KEYS + 1] = "159#D0";
/* sin(2 pi i / 64) in Q15. */
static const int16_t sine[64] = {0, 3212, 6393, 9512, 12539, 15446, 18204, 20787, 23170, 25329, 27245, 28898, 30273, 31356, 32137, 32609, 32767, 32609, 32137, 31356, 30273, 28898, 27245, 25329, 23170, 20787, 18204, 15446, 12539, 9512, 6393, 3212, 0, -3212, -6393, -9512, -12539, -15446, -18204, -20787, -23170, -25329, -27245, -28898, -30273, -31356, -32137, -32609, -32767, -32609, -32137, -31356, -30273, -28898, -27245, -25329, -23170, -20787, -18204, -15446, -12539, -9512, -6393, -3212};
/* The tones' phase steps per sample, in 2^-32 of a turn. */
static const uint32_t row_steps[4] = {374199026u, 413390602u, 457414017u, 505195528u},
                      column_steps[4] = {649076933u, 717259538u, 792958337u, 876710199u};

static keypad_receiver receiver;
char keypad_heard[KEYS + 1];

int main(void) {
  static const char keys[] = "123A456B789C*0#D";
  unsigned i, n = 0, key;
  keypad_init(&receiver, NULL);
  for (key = 0; key < KEYS; ++key) {
    unsigned k = 0;
    uint32_t a = 0, b = 0;
    while (keys[k] != sequence[key]) ++k;
    for (i = 0; i < SAMPLES_PER_KEY; ++i) {
      int16_t s = 0;
      char digit;
      /* Each tone at 1/6 of full scale (-15.6 dBFS). */
      if (i < TONE_MS * 8u) s = (int16_t)((sine[a >> 26] + sine[b >> 26]) / 6);
      a += row_steps[k / 4u];
      b += column_steps[k % 4u];
      digit = keypad_sample(&receiver, s);
      if (digit && n < KEYS) keypad_heard[n++] = digit;
    }
  }
  keypad_heard[n] = 0;
  /* 0 when the sequence was heard as keyed. */
  for (i = 0; i <= KEYS; ++i)
    if (keypad_heard[i] != sequence[i]) return 1;
  return 0;
}
