/* Memory of the emulated board (qemu -M mps2-an386). */
MEMORY { FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 4M
         RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 1M }
INCLUDE arm-sections.ld
