/* keypad FILE.wav: the digits of a DTMF-style recording on one line. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "tonetab/keypad.h"
#include "wav.h"

/* The exit statuses. */
enum { HEARD = 0, UNREADABLE = 2, OUTPUT_FAILED = 4 };

static keypad_receiver receiver;
/* The digits heard, printed once the whole file has been read: a file that
 * turns out wrong prints none. */
#define HEARD_MAX (1ul << 20)
static char heard[HEARD_MAX];
static unsigned long heard_count, heard_lost;

static void hear(char digit) {
  if (heard_count < HEARD_MAX)
    heard[heard_count++] = digit;
  else
    ++heard_lost;
}

/* Each sample to the receiver, at the file's rate (it brings other rates
 * to 8 kHz itself). */
static void take(void *context, int16_t s) {
  const char digit = keypad_sample(&receiver, s);
  (void)context;
  if (digit) hear(digit);
}

/* Standard output's end: status 4 with the cause when it failed. */
static int finish_output(void) {
  errno = 0;
  if (fflush(stdout) == 0 && !ferror(stdout)) return HEARD;
  fprintf(stderr, "keypad: standard output could not be written: %s\n", errno ? strerror(errno) : "an output error");
  return OUTPUT_FAILED;
}

int main(int argc, char **argv) {
  FILE *f;
  const char *wrong;
  wav_format w;
  char last;
  if (argc == 2 && strcmp(argv[1], "--help") == 0) {
    fputs("usage: keypad FILE.wav\n"
          "  prints the keys (0-9 * # A-D) heard in FILE.wav, a mono 8- or 16-bit PCM WAV file\n"
          "  (any rate from 4000 to 384000 Hz, decoded at 8000 Hz), on one line, once the whole\n"
          "  file has been read\n"
          "  --help     this text\n"
          "  --version  the version\n"
          "exit status: 0 heard (even nothing), 2 a file that cannot be read or is refused (nothing\n"
          "printed), 4 standard output could not be written\n",
          stdout);
    return finish_output();
  }
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    puts("keypad 1.0.0");
    return finish_output();
  }
  if (argc != 2) {
    fputs("usage: keypad FILE.wav (keypad --help says more)\n", stderr);
    return UNREADABLE;
  }
  f = fopen(argv[1], "rb");
  if (!f) {
    fprintf(stderr, "keypad: cannot open %s: %s\n", argv[1], strerror(errno));
    return UNREADABLE;
  }
  keypad_init(&receiver, NULL);
  wrong = wav_open(f, &w);
  if (!wrong) {
    keypad_config config;
    keypad_defaults(&config);
    config.rate = (uint32_t)w.rate;
    keypad_init(&receiver, &config);
    wrong = wav_samples(f, &w, take, NULL);
  }
  if (ferror(f)) wrong = "a read error";
  fclose(f);
  last = keypad_end(&receiver);
  if (last) hear(last);
  if (!wrong && heard_lost) wrong = "more keys than keypad keeps (1048576)";
  if (wrong) {
    fprintf(stderr, "keypad: cannot read %s: %s\n", argv[1], wrong);
    return UNREADABLE;
  }
  fwrite(heard, 1, heard_count, stdout);
  putchar('\n');
  return finish_output();
}
