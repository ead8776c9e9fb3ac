/* An object library's assembler source, two links away from the set. */
	.section .rodata
	.include "tones/1482.s"
#if defined(__ELF__)
	.section .note.GNU-stack,"",%progbits
#endif
