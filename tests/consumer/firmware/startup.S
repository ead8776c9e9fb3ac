/* A source that names no file (as a startup file): not assembled again when
   a set changes. */
	.section .rodata
	.global firmware_startup_word
firmware_startup_word:
	.4byte	0x12345678
#if defined(__ELF__)
	.section .note.GNU-stack,"",%progbits
#endif
