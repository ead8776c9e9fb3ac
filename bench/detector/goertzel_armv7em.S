/* goertzel_q14 by hand for ARMv7E-M (Cortex-M4): the same recurrence and
 * results as goertzel.c's (goertzel.h), eight samples a pass from one
 * four-word load, three instructions a sample (MUL, RSB with the shift
 * folded in, SXTAH taking the sample from its half-word), the states
 * swapping roles; n a multiple of 8, x at a multiple of 4 bytes. Assembles
 * to nothing for other cores.
 * void goertzel_q14_asm(const int16_t *x, int n, int32_t coef, int32_t s[2]); */
#if defined(__ARM_ARCH_7EM__) && defined(__thumb2__)
	.syntax unified
	.thumb
	.text
	.align	2
/* One sample from the low or high half-word of w: s2 becomes the new
 * state, s1 * coef / 2^14 - s2 + x, and the two swap roles. */
	.macro	sample_lo s1, s2, w
	mul	lr, r2, \s1
	rsb	lr, \s2, lr, asr #14
	sxtah	\s2, lr, \w
	.endm
	.macro	sample_hi s1, s2, w
	mul	lr, r2, \s1
	rsb	lr, \s2, lr, asr #14
	sxtah	\s2, lr, \w, ror #16
	.endm

	.global	goertzel_q14_asm
	.type	goertzel_q14_asm, %function
	.thumb_func
goertzel_q14_asm:
	push	{r4-r7, lr}
	add	r1, r0, r1, lsl #1	/* end */
	push	{r3}
	ldr	r12, [r3, #4]		/* s2 */
	ldr	r3, [r3]		/* s1 */
	cmp	r0, r1
	beq	2f
1:	ldm	r0!, {r4-r7}
	sample_lo	r3, r12, r4
	sample_hi	r12, r3, r4
	sample_lo	r3, r12, r5
	sample_hi	r12, r3, r5
	sample_lo	r3, r12, r6
	sample_hi	r12, r3, r6
	sample_lo	r3, r12, r7
	sample_hi	r12, r3, r7
	cmp	r0, r1
	bne	1b
2:	pop	{r1}
	str	r3, [r1]
	str	r12, [r1, #4]
	pop	{r4-r7, pc}
	.size	goertzel_q14_asm, . - goertzel_q14_asm
#endif
