/* A DOS .COM program: one flat image loaded at offset 0x100 of its
   segment, the start-up first. The data without initial values (.bss) is
   not in the file; the start-up zeroes it. The stack needs StackSize bytes
   below the top of the 64 KB segment. */
StackSize = 0x4000;
SECTIONS {
  . = 0x100;
  .text : { *(.startup) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .init_array : { *(.init_array .init_array.*) *(.ctors .ctors.*) }
  .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.*) *(COMMON) __bss_end = .; }
  __stack_limit = __bss_end + StackSize;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) *(.dtors*) }
}
ASSERT(SIZEOF(.init_array) == 0, "the DOS start-up runs no constructors: every global must be constant-initialised")
ASSERT(__stack_limit <= 0xFFF0, "the program, its data and its stack must fit the 64 KB segment of a .COM program")
