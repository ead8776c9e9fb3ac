/* Other DTMF decoders run as programs on a raw file (POSIX host only):
 * multimon-ng (behind sox, at 22,050 samples a second, as its users feed
 * it) and dtmf2num (raw mode, its defaults: it adjusts DC and normalises). */
#ifndef TONETAB_BENCH_KEYPAD_PEERS_H
#define TONETAB_BENCH_KEYPAD_PEERS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The peers, in the benchmark's order. */
enum { PEER_MULTIMON, PEER_DTMF2NUM, PEERS };

/* The peer's name as printed. */
const char *peer_name(int peer);

/* Whether the programs it needs are on PATH (multimon-ng needs sox too). */
int peer_available(int peer);

/* Runs the peer on raw (a path without a single quote: mono 16-bit
 * little-endian signed samples at rate): the digits it heard go to heard
 * (borrowed, size bytes, NUL-ended, cut short when full), their count to
 * *count.
 * @return 0, or -1 when it could not be run */
int peer_run(int peer, const char *raw, unsigned rate, char *heard, size_t size, unsigned long *count);

#ifdef __cplusplus
}
#endif

#endif
