/* tonetab_bank_word for ARMv7E-M (Cortex-M4, M7), Thumb-2 with the DSP
 * instructions; assembles to nothing for other targets. Built with
 * detector.c given TONETAB_DETECTOR_ASM=1, it takes a whole word where
 * every table and the counts lie at multiples of 4 bytes and hands every
 * other call (the window's end, tables read a byte at a time) to the C
 * path, tonetab_bank_word_general, which gives the same counts.
 *
 * int tonetab_bank_word(tonetab_bank *b, uint32_t bits);
 *
 * The input's bytes reversed once (the tables' words are read as they lie
 * in memory, little-endian), then for each table: XOR with its sine and
 * cosine words, a population count by shifts and masks with its constants
 * in registers, the byte sums added by USADA8 straight into the counts word
 * (sine in its low half, cosine in its high half); two tables a pass. The offsets of
 * tonetab_bank's fields are checked in detector.c. */
#if defined(__ARM_ARCH_7EM__) && defined(__thumb2__)
	.syntax unified
	.thumb
	.text
	.align	2
	.macro	table_step		/* one table: r0 and r1 move on */
	ldr	r8, [r0], #4		/* table */
	ldr	r9, [r8, r3]		/* sine word */
	ldr	r10, [r8, lr]		/* cosine word */
	eor	r9, r9, r4
	eor	r10, r10, r4
	and	r11, r5, r9, lsr #1
	and	r12, r5, r10, lsr #1
	sub	r9, r9, r11
	sub	r10, r10, r12
	and	r11, r6, r9, lsr #2
	and	r12, r6, r10, lsr #2
	and	r9, r9, r6
	and	r10, r10, r6
	add	r9, r9, r11
	add	r10, r10, r12
	add	r9, r9, r9, lsr #4
	add	r10, r10, r10, lsr #4
	and	r9, r9, #0x0F0F0F0F
	and	r10, r10, #0x0F0F0F0F
	ldr	r11, [r1]		/* counts: sine | cosine << 16 */
	usada8	r11, r9, r7, r11
	usada8	r12, r10, r7, r7
	add	r11, r11, r12, lsl #16
	str	r11, [r1], #4
	.endm

	.global	tonetab_bank_word
	.type	tonetab_bank_word, %function
	.thumb_func
tonetab_bank_word:
	push	{r4-r11, lr}
	ldrh	r2, [r0, #12]		/* taken */
	ldrh	r11, [r0, #14]		/* length */
	ldrh	r3, [r0, #16]		/* words */
	add	r12, r2, #32
	cmp	r12, r11
	bhi	7f			/* the window ends in this word */
	tst	r2, #31
	bne	7f			/* off a word's place: the C path checks */
	cmp	r3, #3
	bne	7f
	strh	r12, [r0, #12]
	sub	r11, r11, r12		/* 0 when the window is full */
	rev	r4, r1
	lsr	r3, r2, #3		/* at */
	ldm	r0, {r0, r1, r2}	/* tables, counts, count */
	cmp	r2, #0
	beq	2f
	tst	r2, #1			/* an odd count: one table first */
	push	{r11}
	add	r2, r0, r2, lsl #2	/* end of tables */
	mov	r5, #0x55555555
	mov	r6, #0x33333333
	mov	r7, #0
	add	lr, r3, #64		/* the cosine half */
	bne	5f
1:	table_step
5:	table_step
	cmp	r0, r2
	bne	1b
	pop	{r11}
2:	clz	r0, r11
	lsr	r0, r0, #5		/* 1 when full */
	pop	{r4-r11, pc}
7:	pop	{r4-r11, lr}
	b	tonetab_bank_word_general
	.size	tonetab_bank_word, . - tonetab_bank_word
#endif
