/* A second source that includes a C table (and its set's index). */
#include "tones_c/1501.h"
#include "tones_c/index.h"

const unsigned char *other_table(void) { return tc_1501; }
