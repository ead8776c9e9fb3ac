// The start of the DOS program (a .COM: one 64 KB segment, loaded at 0x100,
// CS = DS = ES = SS). In 8086 code, so that an older processor is told
// rather than crashed: it needs a 386 or later, a 387 or later (the x87
// arithmetic), and DOS 3.0 or later (function 5Bh). It checks that the
// segment holds the program, its zeroed data and its stack, sets the x87 to
// 53-bit precision (so that double arithmetic rounds as in double), calls
// main and ends with its result as the exit status. Each refusal prints one
// line and ends with exit status 1, which the program itself never gives.
//
// The linker script (com.ld) defines __bss_start, __bss_end and
// __stack_limit (the end of the data with the stack below 64 KB above it).

int main();

asm(R"(
  .code16
  .section .startup, "ax"
  .globl _start
_start:
  cld
  # 8086 and 80186: flag bits 12..15 cannot be cleared.
  pushf
  popw %ax
  movw %ax, %cx
  andw $0x0fff, %ax
  pushw %ax
  popf
  pushf
  popw %ax
  andw $0xf000, %ax
  cmpw $0xf000, %ax
  je .Lno386
  # 80286 in real mode: they cannot be set.
  movw %cx, %ax
  orw $0x7000, %ax
  pushw %ax
  popf
  pushf
  popw %ax
  pushw %cx
  popf
  testw $0x7000, %ax
  jz .Lno386
  # A coprocessor answers the status word 0 after an initialisation.
  fninit
  movw $0x5a5a, .Lprobe
  fnstsw .Lprobe
  cmpw $0, .Lprobe
  jne .Lnofpu
  movb $0x30, %ah
  int $0x21
  cmpb $3, %al
  jb .Lolddos
  # DOS puts the stack at the top of the segment, or of the memory there is.
  cmpw $__stack_limit, %sp
  jb .Lnomem
  movw $__bss_start, %di
  movw $__bss_end, %cx
  subw %di, %cx
  xorw %ax, %ax
  rep stosb
  movzwl %sp, %esp
  xorl %ebp, %ebp
  # Precision 53 bits, rounding to nearest, every exception masked.
  fldcw .Lcontrol
  calll main
  movb $0x4c, %ah
  int $0x21
.Lno386:
  movw $.Lmsg386, %dx
  jmp .Lrefuse
.Lnofpu:
  movw $.Lmsgfpu, %dx
  jmp .Lrefuse
.Lolddos:
  movw $.Lmsgdos, %dx
  jmp .Lrefuse
.Lnomem:
  movw $.Lmsgmem, %dx
.Lrefuse:
  movb $0x09, %ah
  int $0x21
  movw $0x4c01, %ax
  int $0x21
.Lprobe:
  .word 0
.Lcontrol:
  .word 0x027f
.Lmsg386:
  .ascii "tonetab needs a 386 processor or later\r\n$"
.Lmsgfpu:
  .ascii "tonetab needs a math coprocessor (387 or later)\r\n$"
.Lmsgdos:
  .ascii "tonetab needs DOS 3.0 or later\r\n$"
.Lmsgmem:
  .ascii "tonetab: not enough memory\r\n$"
  .text
)");
