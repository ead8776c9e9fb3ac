/* The firmware's own assembler source: a GNU as table of a set it gets only
   through its libraries, and two raw tables of the same name from two sets. */
	.section .rodata
	.include "tones/1481.s"
	.global raw_a_1548, raw_b_1548
raw_a_1548:
	.incbin "raw_a/1548.bin"
raw_b_1548:
	.incbin "raw_b/1548.bin"
#if defined(__ELF__)
	.section .note.GNU-stack,"",%progbits
#endif
