/* keypad FILE.wav: the digits of a DTMF-style recording on one line. */
#include <stdio.h>
#include <string.h>

#include "keypad_sets.h"
#include "receiver.h"
#include "wav.h"

static keypad_receiver receiver;
/* The digits heard, printed once the file has been read (or when full). */
static char heard[4096];
static size_t heard_count;

static void hear(char digit) {
  /* A full buffer is written out before the next digit is stored, so a recording of more than 4096
     keys loses none and the index stays inside the array. */
  if (heard_count == sizeof heard) {
    fwrite(heard, 1, heard_count, stdout);
    heard_count = 0;
  }
  heard[heard_count++] = digit;
}

static void take(void *context, unsigned bit) {
  const char digit = keypad_bit(&receiver, bit);
  (void)context;
  if (digit) hear(digit);
}

int main(int argc, char **argv) {
  FILE *f;
  const char *wrong;
  char last;
  if (argc == 2 && strcmp(argv[1], "--help") == 0) {
    puts("usage: keypad FILE.wav\n"
         "  prints the keys (0-9 * # A-D) heard in FILE.wav, a mono 8- or 16-bit PCM WAV file\n"
         "  (any rate from 4000 to 384000 Hz, decoded at 8000 Hz), on one line\n"
         "  --help     this text\n"
         "  --version  the version\n"
         "exit status: 0 heard (even nothing), 2 a file that cannot be read");
    return 0;
  }
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    puts("keypad 1.0.0");
    return 0;
  }
  if (argc != 2) {
    fputs("usage: keypad FILE.wav (keypad --help says more)\n", stderr);
    return 2;
  }
  f = fopen(argv[1], "rb");
  if (!f) {
    fprintf(stderr, "keypad: cannot open %s\n", argv[1]);
    return 2;
  }
  keypad_init(&receiver, &keypad_rows, &keypad_columns);
  /* The reader sees a failed read only as a short one, so ferror, asked before fclose, replaces
     its message with the real cause. After either error the digits still in heard are not printed. */
  wrong = wav_read_bits(f, take, NULL);
  if (ferror(f)) wrong = "a read error";
  fclose(f);
  if (wrong) {
    fprintf(stderr, "keypad: cannot read %s: %s\n", argv[1], wrong);
    return 2;
  }
  /* A tone that lasts to the final sample has no later window to end it, so its digit comes only
     from here and must be stored before the last write. */
  last = keypad_end(&receiver);
  if (last) hear(last);
  fwrite(heard, 1, heard_count, stdout);
  putchar('\n');
  return fflush(stdout) == 0 ? 0 : 2;
}
