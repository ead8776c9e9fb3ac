/* The receivers the keypad benchmark compares, as keysynth_receivers (host
 * only): the keypad receiver and the Goertzel baseline. Each takes 16-bit
 * samples at the rate reset gives it. The state is static: one receiver of
 * each kind at a time. */
#ifndef TONETAB_BENCH_KEYPAD_RECEIVERS_H
#define TONETAB_BENCH_KEYPAD_RECEIVERS_H

#include "synth.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The keypad receiver (examples/keypad's, tonetab's one-bit tables).
 * @return it, as a receiver under test */
const keysynth_receiver *bench_keypad(void);

/* The Goertzel baseline (goertzel_rx.h); at rates other than 8 kHz behind
 * a box filter to 8 kHz (each 8 kHz period's input samples averaged).
 * @return it, as a receiver under test */
const keysynth_receiver *bench_goertzel(void);

#ifdef __cplusplus
}
#endif

#endif
