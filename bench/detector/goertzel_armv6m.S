/* goertzel_q14 by hand for ARMv6-M (Cortex-M0): the same recurrence and
 * results as goertzel.c's (goertzel.h), four samples a pass from two
 * 32-bit loads, the states swapping roles; n a multiple of 4, x at a
 * multiple of 4 bytes. Assembles to nothing for other cores.
 * void goertzel_q14_asm(const int16_t *x, int n, int32_t coef, int32_t s[2]); */
#if defined(__ARM_ARCH_6M__) && defined(__thumb__)
	.syntax unified
	.thumb
	.text
	.align	2
/* One sample x in r1: s2 becomes the new state, s1 * coef / 2^14 - s2 + x,
 * and the two swap roles. */
	.macro	sample s1, s2
	movs	r7, r2
	muls	r7, \s1
	asrs	r7, r7, #14
	adds	r7, r7, r1
	subs	\s2, r7, \s2
	.endm

	.global	goertzel_q14_asm
	.type	goertzel_q14_asm, %function
	.thumb_func
goertzel_q14_asm:
	push	{r4-r7, lr}
	mov	r4, r8
	mov	r5, r9
	push	{r4, r5}
	mov	r9, r3			/* s */
	lsls	r1, r1, #1
	adds	r1, r0, r1
	mov	r8, r1			/* end */
	ldr	r6, [r3, #4]		/* s2 */
	ldr	r3, [r3]		/* s1 */
	cmp	r0, r8
	beq	2f
1:	ldm	r0!, {r4, r5}
	sxth	r1, r4
	sample	r3, r6
	asrs	r1, r4, #16
	sample	r6, r3
	sxth	r1, r5
	sample	r3, r6
	asrs	r1, r5, #16
	sample	r6, r3
	cmp	r0, r8
	bne	1b
2:	mov	r1, r9
	str	r3, [r1]
	str	r6, [r1, #4]
	pop	{r4, r5}
	mov	r8, r4
	mov	r9, r5
	pop	{r4-r7, pc}
	.size	goertzel_q14_asm, . - goertzel_q14_asm
#endif
