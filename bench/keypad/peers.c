/* The peers, through popen. */
#define _POSIX_C_SOURCE 200809L
#include "peers.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char *const names[PEERS] = {"multimon-ng", "dtmf2num"};

const char *peer_name(int peer) { return names[peer]; }

static int on_path(const char *program) {
  char command[128];
  snprintf(command, sizeof command, "command -v %s >/dev/null 2>&1", program);
  /* command -v exits with 0 when the shell can find the program, so nothing has to be started to
     tell. */
  return system(command) == 0;
}

int peer_available(int peer) {
  if (peer == PEER_MULTIMON) return on_path("multimon-ng") && on_path("sox");
  return on_path("dtmf2num");
}

/* strchr also finds the string's own NUL, so d == 0 is refused along with characters that are no
   key. The count keeps rising once heard is full: with size 4, five digits leave three stored and
   a count of 5. */
static void add(char d, char *heard, size_t size, size_t *n, unsigned long *count) {
  if (!strchr("0123456789*#ABCD", d) || d == 0) return;
  if (*n + 1 < size) heard[(*n)++] = d;
  ++*count;
}

int peer_run(int peer, const char *raw, unsigned rate, char *heard, size_t size, unsigned long *count) {
  char command[1024], line[4096];
  size_t n = 0;
  FILE *p;
  if (peer == PEER_MULTIMON)
    snprintf(command, sizeof command,
             "sox -t raw -r %u -e signed -b 16 -c 1 '%s' -t raw -r 22050 -e signed -b 16 -c 1 - 2>/dev/null"
             " | multimon-ng -q -a DTMF -t raw - 2>/dev/null",
             rate, raw);
  else
    snprintf(command, sizeof command, "dtmf2num -r %u 1 16 '%s' 2>/dev/null", rate, raw);
  *count = 0;
  if (size) heard[0] = 0;
  p = popen(command, "r");
  if (!p) return -1;
  {
    /* dtmf2num's digit line may be longer than the buffer: read on to its
     * end. */
    int in_digits = 0;
    while (fgets(line, sizeof line, p)) {
      const char *c = NULL;
      if (peer == PEER_MULTIMON && strncmp(line, "DTMF: ", 6) == 0) {
        add(line[6], heard, size, &n, count);
      } else if (peer == PEER_DTMF2NUM && (in_digits || strncmp(line, "- DTMF numbers:", 15) == 0)) {
        c = in_digits ? line : line + 15;
        if (strstr(c, "none")) c = NULL;
        for (; c && *c; ++c) add(*c, heard, size, &n, count);
        /* A piece without a newline was cut at the buffer's end, so the next one still belongs to
           the digits and is read without the 15-character prefix. */
        in_digits = strchr(line, '\n') == NULL;
      }
    }
  }
  if (size) heard[n] = 0;
  /* A pipeline's exit status is that of its last command, so here the decoder's status counts, not
     sox's. */
  return pclose(p) == 0 ? 0 : -1;
}
