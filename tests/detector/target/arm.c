/* Bare Cortex-M start for the emulated boards: the vector table, .data and
 * .bss set up, main() run, its text and status given to the host by
 * semihosting (the emulator prints the text and exits with the status). */
#include <stdint.h>

#include "arm.h"

extern uint32_t _sidata[], _sdata[], _edata[], _sbss[], _ebss[], _estack[];
int main(void);

static uint32_t semihost(uint32_t op, const void *arg) {
  register uint32_t r0 __asm__("r0") = op;
  register const void *r1 __asm__("r1") = arg;
  __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

void arm_out(const char *text) { semihost(0x04u, text); /* SYS_WRITE0 */ }

void arm_exit(int status) {
  /* SYS_EXIT: an application exit is status 0, any other reason 1. */
  for (;;) semihost(0x18u, (const void *)(uintptr_t)(status == 0 ? 0x20026u : 0x20023u));
}

static void fault(void) {
  arm_out("fault\n");
  arm_exit(1);
}

static void reset(void) {
  uint32_t *d = _sdata;
#if defined(__ARM_FP)
  *(volatile uint32_t *)0xE000ED88u |= 0xFu << 20; /* CPACR: the FPU on */
#endif
  const uint32_t *s = _sidata;
  while (d < _edata) *d++ = *s++;
  for (d = _sbss; d < _ebss; ++d) *d = 0;
  arm_exit(main());
}

__attribute__((section(".vectors"), used)) const uintptr_t arm_vectors[16] = {
    (uintptr_t)_estack, (uintptr_t)reset, (uintptr_t)fault, (uintptr_t)fault,
    (uintptr_t)fault,   (uintptr_t)fault, (uintptr_t)fault, 0, 0, 0, 0,
    (uintptr_t)fault,   (uintptr_t)fault, 0,                 (uintptr_t)fault, (uintptr_t)fault};

/* SysTick on the core clock, counting down from 2^24 - 1. */
#define SYST_CSR (*(volatile uint32_t *)0xE000E010u)
#define SYST_RVR (*(volatile uint32_t *)0xE000E014u)
#define SYST_CVR (*(volatile uint32_t *)0xE000E018u)

void arm_ticks_start(void) {
  SYST_CSR = 0;
  SYST_RVR = 0x00FFFFFFu;
  SYST_CVR = 0;
  SYST_CSR = 5u; /* enable, core clock, no interrupt */
}

uint32_t arm_ticks(void) { return 0x00FFFFFFu - SYST_CVR; }
