/* The receivers under test, behind the keysynth_receiver interface. */
#include "receivers.h"

#include "decimate.h"
#include "goertzel_rx.h"
#include "tonetab/keypad.h"

/* The keypad receiver (tonetab::keypad), at the line's own rate. */
static keypad_receiver keypad;

static void keypad_reset(void *context, unsigned rate) {
  keypad_config config;
  (void)context;
  /* The defaults go in first: keypad_defaults is handed the whole struct and could overwrite a
     rate set before it. */
  keypad_defaults(&config);
  config.rate = rate;
  keypad_init(&keypad, &config);
}
static char keypad_take(void *context, int16_t x) {
  (void)context;
  return keypad_sample(&keypad, x);
}
static char keypad_finish(void *context) {
  (void)context;
  return keypad_end(&keypad);
}

/* The context is NULL because the callbacks work on the static state above and ignore it. */
static const keysynth_receiver keypad_rx = {NULL, keypad_reset, keypad_take, keypad_finish};
const keysynth_receiver *bench_keypad(void) { return &keypad_rx; }

/* The Goertzel receiver. */
static goertzel_rx goertzel;
static decimate goertzel_rate;

static void goertzel_reset(void *context, unsigned rate) {
  (void)context;
  goertzel_rx_init(&goertzel);
  decimate_init(&goertzel_rate, rate);
}
static char goertzel_take(void *context, int16_t x) {
  int16_t y;
  (void)context;
  /* Samples already at 8 kHz skip the decimator. At other rates a nonzero decimate_sample means y
     holds a finished 8 kHz sample; until then 0, no digit, is returned, so at 48000 about five
     calls in six never reach the detector. */
  if (goertzel_rate.rate == 8000u) return goertzel_rx_sample(&goertzel, x);
  return decimate_sample(&goertzel_rate, x, &y, NULL) ? goertzel_rx_sample(&goertzel, y) : 0;
}
static char goertzel_finish(void *context) {
  (void)context;
  return goertzel_rx_end(&goertzel);
}

static const keysynth_receiver goertzel_rx_under_test = {NULL, goertzel_reset, goertzel_take, goertzel_finish};
const keysynth_receiver *bench_goertzel(void) { return &goertzel_rx_under_test; }
