/* Bare names, in a target that gets one set. */
	.section .rodata
	.incbin "1549.bin"
#if defined(__ELF__)
	.section .note.GNU-stack,"",%progbits
#endif
