# The detector's check (check.c and windows.c with the model's cases) built
# for one emulated core and run there:
#   cmake -DCORE=m0|m4|m4f|avr -DSOURCE=<tree> -DCASES=<cases.c> -DCASES_SMALL=<cases_small.c> -DWORK=<dir>
#         [-DASM=0] [-DMAIN=<file> -DMAIN_PRINTS=1 -DFLAGS=<flags> -DEXTRA=<sources>] [-DAVR_TABLES=ram]
#         -P RunTarget.cmake
# m4f is the M4 with its FPU (hard float). The detector's sources are
# compiled as C99 and as C++17, its assembly on its own, with warnings as
# errors. On the AVR the tables and cases lie in program memory, read as
# such, unless AVR_TABLES=ram (for a benchmark whose tables are in RAM). A missing compiler or emulator skips (status 77), unless
# TONETAB_REQUIRE_HOSTS=1, where it fails. With MAIN and MAIN_PRINTS, that
# program is run in place of the check and its output printed (the
# benchmarks), FLAGS added to the compiler's, EXTRA
# sources compiled with it; its status is the emulator's. The detector's
# assembly is built with it (TONETAB_DETECTOR_ASM=1) unless ASM=0 (its C
# path alone).
cmake_minimum_required(VERSION 3.21)
set(here "${CMAKE_CURRENT_LIST_DIR}")
set(det "${SOURCE}/detector")
set(strict -Wall -Wextra -Wpedantic -Werror)
if(NOT SHIFT)
  set(SHIFT 0)
endif()

function(missing what)
  if("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
    message(FATAL_ERROR "${what} is missing (TONETAB_REQUIRE_HOSTS=1)")
  endif()
  message("SKIP: ${what} is missing")
  cmake_language(EXIT 77)
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${rc}):\n${out}${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

if(CORE STREQUAL "m0" OR CORE STREQUAL "m4" OR CORE STREQUAL "m4f")
  set(cc arm-none-eabi-gcc)
  set(cxx arm-none-eabi-g++)
  if(CORE STREQUAL "m0")
    set(arch -mcpu=cortex-m0 -mthumb)
    set(board microbit)
    set(script microbit.ld)
  else()
    set(arch -mcpu=cortex-m4 -mthumb)
    if(CORE STREQUAL "m4f")
      list(APPEND arch -mfloat-abi=hard -mfpu=fpv4-sp-d16)
    endif()
    set(board mps2-an386)
    set(script an386.ld)
  endif()
  set(emulator qemu-system-arm)
  set(platform "${here}/target/arm.c")
  if(NOT MAIN)
    set(MAIN "${here}/target/arm_check.c")
  endif()
elseif(CORE STREQUAL "avr")
  set(cc avr-gcc)
  set(cxx avr-g++)
  set(arch -mmcu=atmega1280)
  set(emulator simavr)
  set(platform "${here}/target/avr.c")
  if(NOT MAIN)
    set(MAIN "${here}/target/avr_check.c")
  endif()
  set(CASES "${CASES_SMALL}")
else()
  message(FATAL_ERROR "CORE=${CORE}: m0, m4, m4f or avr")
endif()

foreach(tool ${cc} ${cxx} ${emulator})
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    missing("${tool}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# The detector as C99 and as C++17, warnings as errors, on its own.
run(${found_${cc}} ${arch} -std=c99 ${strict} -O2 -ffreestanding -I${det}/include -c ${det}/detector.c -o ${WORK}/c99.o)
run(${found_${cxx}} ${arch} -std=c++17 -x c++ ${strict} -O2 -ffreestanding -I${det}/include -c ${det}/detector.c
    -o ${WORK}/cxx17.o)

set(common ${arch} -std=c99 -O2 -ffreestanding -I${det}/include -I${here} -I${here}/target)
set(asm_sources ${det}/detector_armv6m.S ${det}/detector_armv7em.S)
foreach(a ${asm_sources})
  get_filename_component(name "${a}" NAME_WE)
  run(${found_${cc}} ${arch} ${strict} -c ${a} -o ${WORK}/${name}.o)
endforeach()
if((NOT DEFINED ASM OR ASM) AND NOT CORE STREQUAL "avr")
  list(APPEND common -DTONETAB_DETECTOR_ASM=1)
else()
  set(asm_sources "")
endif()
if(MAIN_PRINTS)
  set(cases_sources "")
else()
  set(cases_sources ${here}/check.c ${here}/windows.c ${CASES})
endif()
if(CORE STREQUAL "avr")
  if(NOT AVR_TABLES STREQUAL "ram")
    # Tables and cases in program memory, read as such (AVR_TABLES=ram: the
    # benchmark's tables in RAM).
    list(APPEND common "-DTONETAB_DETECTOR_READ(p)=pgm_read_byte(p)" -include avr/pgmspace.h
         "-DCASE_DATA=PROGMEM" "-DCASE_READ8(p)=pgm_read_byte(p)" "-DCASE_READ16(p)=pgm_read_word(p)")
  endif()
  run(${found_${cc}} ${common} ${FLAGS} -DWINDOW_INPUTS=1 -Wall -Wextra ${det}/detector.c ${asm_sources} ${cases_sources}
      ${platform} ${MAIN} ${EXTRA} -o ${WORK}/check.elf)
  run(${found_simavr} -m atmega1280 -f 16000000 ${WORK}/check.elf)
else()
  run(${found_${cc}} ${common} ${FLAGS} -Wall -Wextra -nostdlib -nostartfiles -T ${here}/target/${script}
      -L ${here}/target ${det}/detector.c ${asm_sources} ${cases_sources} ${platform} ${MAIN} ${EXTRA} -lgcc -o ${WORK}/check.elf)
  run(${found_${emulator}} -M ${board} -nographic -monitor none -serial none -icount shift=${SHIFT}
      -semihosting-config enable=on,target=native -kernel ${WORK}/check.elf)
endif()
message("${out}")
if(NOT MAIN_PRINTS AND NOT (out MATCHES "checked [1-9][0-9]* counts, 0 differ" AND out MATCHES "windows: [1-9][0-9]* counts, 0 wrong"))
  message(FATAL_ERROR "the counts differ from the model's on ${CORE}")
endif()
