/* tonetab_bank_word for ARMv6-M (Cortex-M0, M0+, M1), Thumb-1; assembles
 * to nothing for other targets. Built with detector.c given
 * TONETAB_DETECTOR_ASM=1, it takes a whole word where every table and the
 * counts lie at multiples of 4 bytes and hands every other call (the
 * window's end, tables read a byte at a time) to the C path,
 * tonetab_bank_word_general, which gives the same counts.
 *
 * int tonetab_bank_word(tonetab_bank *b, uint32_t bits);
 *
 * The input's bytes reversed once (the tables' words are read as they lie
 * in memory, little-endian), then for each table: XOR with its sine and
 * cosine words, a population count by shifts and masks with its three
 * constants in registers, reduced by shifts (no multiply: the same cycles
 * with the small multiplier), added to the counts word (sine in its low
 * half, cosine in its high half); two tables a pass. The offsets of
 * tonetab_bank's fields are checked in detector.c. */
#if defined(__ARM_ARCH_6M__) && defined(__thumb__)
	.syntax unified
	.thumb
	.text
	.align	2
	.macro	differ_r2		/* r2: the bits differing from the input, in its low byte */
	eors	r2, r4
	lsrs	r3, r2, #1
	ands	r3, r5
	subs	r2, r2, r3
	lsrs	r3, r2, #2
	ands	r2, r6
	ands	r3, r6
	adds	r2, r2, r3
	lsrs	r3, r2, #4
	adds	r2, r2, r3
	ands	r2, r7
	lsrs	r3, r2, #8
	adds	r2, r2, r3
	lsrs	r3, r2, #16
	adds	r2, r2, r3
	.endm

	.macro	table_step		/* one table: r0 and r1 move on */
	ldm	r0!, {r2}		/* table */
	add	r2, r8
	ldr	r3, [r2, #64]		/* cosine word */
	ldr	r2, [r2]		/* sine word */
	mov	r10, r3
	differ_r2
	uxtb	r2, r2			/* sine's differing bits */
	ldr	r3, [r1]
	adds	r3, r3, r2
	mov	r2, r10
	mov	r10, r3			/* the counts so far */
	differ_r2
	lsls	r2, r2, #26		/* cosine's, into the high half */
	lsrs	r2, r2, #10
	add	r2, r10
	stm	r1!, {r2}
	.endm

	.global	tonetab_bank_word
	.type	tonetab_bank_word, %function
	.thumb_func
tonetab_bank_word:
	ldrh	r2, [r0, #12]		/* taken */
	ldrh	r3, [r0, #14]		/* length */
	adds	r2, r2, #32
	cmp	r2, r3
	bhi	8f			/* the window ends in this word */
	lsls	r3, r2, #27
	bne	8f			/* off a word's place: the C path checks */
	ldrh	r3, [r0, #16]		/* words */
	cmp	r3, #3
	beq	3f
8:	ldr	r2, =tonetab_bank_word_general
	bx	r2
3:	push	{r4-r7, lr}
	mov	r4, r8
	mov	r5, r9
	mov	r6, r10
	mov	r7, r11
	push	{r4-r7}
	strh	r2, [r0, #12]
	ldrh	r3, [r0, #14]
	subs	r3, r3, r2
	mov	r11, r3			/* 0 when the window is full */
	subs	r2, r2, #32
	lsrs	r2, r2, #3
	mov	r8, r2			/* at */
	rev	r4, r1
	ldm	r0, {r0, r1, r2}	/* tables, counts, count */
	cmp	r2, #0
	beq	2f
	lsls	r3, r2, #2
	adds	r3, r0, r3
	mov	r9, r3			/* end of tables */
	ldr	r5, =0x55555555
	ldr	r6, =0x33333333
	ldr	r7, =0x0F0F0F0F
	lsrs	r2, r2, #1
	bcs	5f			/* an odd count: one table first */
1:	table_step
5:	table_step
	cmp	r0, r9
	bne	1b
2:	mov	r0, r11
	rsbs	r1, r0, #0
	adcs	r0, r0, r1		/* 1 when full */
	pop	{r4-r7}
	mov	r8, r4
	mov	r9, r5
	mov	r10, r6
	mov	r11, r7
	pop	{r4-r7, pc}
	.ltorg
	.size	tonetab_bank_word, . - tonetab_bank_word
#endif
