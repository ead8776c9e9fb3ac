/* The detector's check on the host. */
#include <stdio.h>

#include "check.h"

static void out(const char *text) { fputs(text, stdout); }

int main(void) {
  const unsigned long wrong = check_cases(out) + check_windows(out) + check_threshold(out);
  return wrong == 0 ? 0 : 1;
}
