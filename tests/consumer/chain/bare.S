/* Bare names, in a target that gets two sets with this file: refused. */
	.section .rodata
	.incbin "1548.bin"
