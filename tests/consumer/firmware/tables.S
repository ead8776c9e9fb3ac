/* The GNU as tables by .include, the raw ones by .incbin, in read-only data. */
	.section .rodata
	.include "tones_gas/1480.s"
	.include "tones_gas/1481.s"
	.include "tones_gas/1482.s"
	.global tone_bin_a, tone_bin_b, tone_bin_c
tone_bin_a:
	.incbin "tones_bin/1548.bin"
tone_bin_b:
	.incbin "tones_bin/1549.bin"
tone_bin_c:
	.incbin "tones_bin/1550.bin"
#if defined(__ELF__)
	.section .note.GNU-stack,"",%progbits
#endif
