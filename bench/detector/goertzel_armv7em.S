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
	mul	lr, r2, r3
	rsb	lr, r12, lr, asr #14
	sxtah	r12, lr, r4
	mul	lr, r2, r12
	rsb	lr, r3, lr, asr #14
	sxtah	r3, lr, r4, ror #16
	mul	lr, r2, r3
	rsb	lr, r12, lr, asr #14
	sxtah	r12, lr, r5
	mul	lr, r2, r12
	rsb	lr, r3, lr, asr #14
	sxtah	r3, lr, r5, ror #16
	mul	lr, r2, r3
	rsb	lr, r12, lr, asr #14
	sxtah	r12, lr, r6
	mul	lr, r2, r12
	rsb	lr, r3, lr, asr #14
	sxtah	r3, lr, r6, ror #16
	mul	lr, r2, r3
	rsb	lr, r12, lr, asr #14
	sxtah	r12, lr, r7
	mul	lr, r2, r12
	rsb	lr, r3, lr, asr #14
	sxtah	r3, lr, r7, ror #16
	cmp	r0, r1
	bne	1b
2:	pop	{r1}
	str	r3, [r1]
	str	r12, [r1, #4]
	pop	{r4-r7, pc}
	.size	goertzel_q14_asm, . - goertzel_q14_asm
#endif
