/* What a receiver costs a sample on an emulated core: the keypad receiver
 * (tonetab::keypad, samples at 8 kHz: -DCOST_KEYPAD; its band-pass filters and
 * comparators alone: -DCOST_FRONT; fed by two comparator pins at 8 kHz,
 * a bit of each a call: -DCOST_PINS, packed into words: -DCOST_PIN_WORDS, or
 * words shifted in by peripherals: -DCOST_PIN_SHIFTED) or the Goertzel baseline (-DCOST_GOERTZEL) over the
 * samples of cost_input.h (8 kHz, keys over noise, written by
 * tonetab_keypad_bench --cost-input), each call timed and summed:
 *   Cortex-M (qemu -icount): SysTick, calibrated on a loop of known length:
 *     instructions;
 *   AVR (simavr): Timer1 at the clock / 8, less the timing's own ticks:
 *     cycles.
 * Prints the per-sample figure in thousandths and the digits heard. */
#include <stdint.h>

#include "cost_input.h"
#include "out_number.h"

#ifdef __AVR__
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "avr.h"
#define out avr_out
#define INPUT(i) ((int16_t)pgm_read_word(&cost_input[i]))
#define PINS(i) pgm_read_byte(&cost_pins[i])
#define UNIT "cycles"
static void ticks_start(void) { avr_ticks_start(); }
static uint16_t ticks(void) { return avr_ticks(); }
#define SPAN(t0) ((uint16_t)(ticks() - (uint16_t)(t0)))
#else
#include "arm.h"
#define out arm_out
#define INPUT(i) (cost_input[i])
#define PINS(i) (cost_pins[i])
#define UNIT "instructions"
static void ticks_start(void) { arm_ticks_start(); }
static uint32_t ticks(void) { return arm_ticks(); }
#define SPAN(t0) ((ticks() - (t0)) & 0x00FFFFFFu) /* SysTick: 24 bits */
/* 2 * n instructions exactly. */
static void __attribute__((noinline)) known_loop(uint32_t n) {
  __asm__ volatile(".syntax unified\n1: subs %0, %0, #1\n bne 1b" : "+l"(n) : : "cc");
}
#endif

#if defined(COST_KEYPAD)
#include "tonetab/keypad.h"
static keypad_receiver receiver;
static void start(void) { keypad_init(&receiver, NULL); }
static char take(int16_t x) { return keypad_sample(&receiver, x); }
#define RECEIVER "keypad"
#elif defined(COST_FRONT)
/* The receiver's front end alone: both groups' band-pass and comparator. */
#include "../../receiver/src/internal.h"
static keypad_receiver receiver;
static void start(void) { keypad_init(&receiver, NULL); }
static char take(int16_t x) {
  if (keypad_split(receiver.group, x)) receiver.group[0].bits = 0;
  return 0;
}
#define RECEIVER "keypad's front end"
#elif defined(COST_PINS)
/* The receiver fed by two comparator pins (the band split in analog
 * hardware): each sample time both pins' states, read as a port (bit 0
 * low, bit 1 high; cost_input.h has what the receiver's own front end
 * makes of the samples), given to keypad_bits. */
#include "tonetab/keypad.h"
static keypad_receiver receiver;
static void start(void) { keypad_init(&receiver, NULL); }
static char take(int16_t port) { return keypad_bits(&receiver, (unsigned)port, (unsigned)port >> 1); }
#define READ(i) ((int16_t)PINS(i))
#define RECEIVER "keypad from comparator pins"
#elif defined(COST_PIN_WORDS) || defined(COST_PIN_SHIFTED)
/* The same pins packed 32 sample times a word, the words given to
 * keypad_words: packed in software as they are read (as a timer interrupt
 * would), timed with the call (COST_PIN_WORDS); or shifted in by
 * peripherals (each pin into a synchronous serial port clocked at 8 kHz,
 * say, its words moved by DMA: no work a sample), packed here outside the
 * timing (COST_PIN_SHIFTED). */
#include "tonetab/keypad.h"
static keypad_receiver receiver;
static uint32_t low, high;
static unsigned packed;
static void start(void) { keypad_init(&receiver, NULL); }
/* One sample time's pins into the words: 1 when they are full. */
static int16_t pack(unsigned port) {
  low = low << 1 | (port & 1u);
  high = high << 1 | (port >> 1 & 1u);
  if (++packed < 32u) return 0;
  packed = 0;
  return 1;
}
#define READ(i) ((int16_t)PINS(i))
#if defined(COST_PIN_WORDS)
static char take(int16_t port) { return pack((unsigned)port) ? keypad_words(&receiver, low, high) : 0; }
#define RECEIVER "keypad from comparator pins, by words"
#else
static char take(int16_t full) { return full ? keypad_words(&receiver, low, high) : 0; }
#define UNTIMED(x) ((x) = pack((unsigned)(x)))
#define RECEIVER "keypad from comparator pins, words shifted in by peripherals"
#endif
#elif defined(COST_GOERTZEL)
#include "goertzel_rx.h"
static goertzel_rx receiver;
static void start(void) { goertzel_rx_init(&receiver); }
static char take(int16_t x) { return goertzel_rx_sample(&receiver, x); }
#define RECEIVER "Goertzel"
#else
#error "COST_KEYPAD, COST_FRONT, COST_PINS, COST_PIN_WORDS, COST_PIN_SHIFTED or COST_GOERTZEL"
#endif
/* What each call is given: a sample, or the pins' port; and what is done
 * with it before the timing starts (nothing but for shifted words). */
#ifndef READ
#define READ(i) INPUT(i)
#endif
#ifndef UNTIMED
#define UNTIMED(x) ((void)0)
#endif


static volatile int16_t sink;
static char heard[64];

int main(void) {
  uint64_t total = 0, empty = 0;
  uint32_t i, n = 0, per;
  ticks_start();
  /* The timing's own cost: an empty pair of readings (the input read
   * before it, as below). */
  for (i = 0; i < COST_SAMPLES; ++i) {
    const int16_t x = READ(i);
    const uint32_t t0 = ticks();
    empty += SPAN(t0);
    sink = x;
  }
  start();
  for (i = 0; i < COST_SAMPLES; ++i) {
    int16_t x = READ(i);
    uint32_t t0;
    UNTIMED(x);
    t0 = ticks();
    const char d = take(x);
    total += SPAN(t0);
    if (d && n + 1 < sizeof heard) heard[n++] = d;
  }
  heard[n] = 0;
  total = total > empty ? total - empty : 0;
#ifdef __AVR__
  /* Timer1 ticks are 8 cycles (16-bit: each reading pair spans one call). */
  per = (uint32_t)((total & 0xFFFFFFFFu) * 8000u / COST_SAMPLES);
#else
  {
    /* SysTick counts down: ticks() gives the ticks since the start. */
    uint32_t t0 = ticks(), t;
    known_loop(50000);
    t = SPAN(t0);
    per = (uint32_t)(total * 100000u * 1000u / t / COST_SAMPLES);
  }
#endif
  out(RECEIVER ": ");
  out_milli(out, per);
  out(" " UNIT " a sample over ");
  out_number(out, COST_SAMPLES);
  out(" samples; heard ");
  out(heard);
  out("\n");
#ifdef __AVR__
  avr_stop();
#endif
  return 0;
}
