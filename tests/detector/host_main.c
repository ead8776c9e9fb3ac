/* The detector's check on the host. */
#include <stdio.h>

#include "check.h"

static void out(const char *text) { fputs(text, stdout); }

int main(void) { return check_cases(out) == 0 ? 0 : 1; }
