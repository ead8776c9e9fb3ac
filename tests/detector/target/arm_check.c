/* The detector's check on an emulated Cortex-M. */
#include "arm.h"
#include "check.h"

int main(void) { return check_cases(arm_out) + check_windows(arm_out) == 0 ? 0 : 1; }
