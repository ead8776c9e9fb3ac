/* The GNU as tables by .include, the raw ones by .incbin, in read-only data. */
	.section .rodata
	.global tone_gas_1480, tone_gas_1481, tone_gas_1482
	.include "1480.s"
	.include "1481.s"
	.include "1482.s"
	.global tone_bin_a, tone_bin_b, tone_bin_c
tone_bin_a:
	.incbin "1548.bin"
tone_bin_b:
	.incbin "1549.bin"
tone_bin_c:
	.incbin "1550.bin"
#if defined(__ELF__)
	.section .note.GNU-stack,"",%progbits
#endif
