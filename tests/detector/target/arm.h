/* The emulated boards' services (arm.c). */
#ifndef ARM_H
#define ARM_H

#include <stdint.h>

void arm_out(const char *text);
void arm_exit(int status);
/* SysTick started from 0; the ticks since (below 2^24). */
void arm_ticks_start(void);
uint32_t arm_ticks(void);

#endif
