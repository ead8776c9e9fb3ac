# The AVR firmware of tests/consumer/avr: the tables in flash (the image's
# bytes at their symbols equal to the tool's masks), and the SRAM the
# firmware takes (.data and .bss, avr-size) the same with and without them.
# Then that of tests/consumer/avr-detector under simavr: a set of
# PROGRAM_MEMORY ON and the detector read from flash pick each tone's own
# table.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DGENERATOR_EXE=<tonetab-generate> -DCXX=<host C++>
#         [-DGENERATOR=... -DMAKE_PROGRAM=...] -P ConsumerAvr.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ConsumerImage.cmake)
find_program(avr_gcc avr-gcc NO_CACHE)
find_program(avr_size avr-size NO_CACHE)
if(NOT avr_gcc OR NOT avr_size OR NOT EXISTS /usr/lib/avr/include/avr/pgmspace.h)
  if("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
    message(FATAL_ERROR "gcc-avr or avr-libc is not installed")
  endif()
  message("SKIPPED: gcc-avr and avr-libc are needed for the AVR firmware")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
tonetab_reference_tables("${GENERATOR_EXE}" "${WORK}/ref" --beg-freq 1000 --end-freq 1010 --step 5 --diskret 0.000125)
set(dir "${WORK}/build")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/consumer/avr" -B "${dir}" ${generator_args}
                        "-DTONETAB_SOURCE=${SOURCE}" "-DTONETAB_HOST_CXX=${CXX}"
                        "-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/avr.cmake"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" -j 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
endif()
check("rc EQUAL 0" "the AVR firmware builds: ${out}")

# The SRAM: .data and .bss of each image.
foreach(image with_tables without_tables)
  execute_process(COMMAND "${avr_size}" -A "${dir}/${image}.elf" OUTPUT_VARIABLE sizes)
  set(ram 0)
  set(flash 0)
  foreach(section data bss text)
    set(n 0)
    if(sizes MATCHES "\n\\.${section} +([0-9]+)")
      set(n ${CMAKE_MATCH_1})
    endif()
    if(section STREQUAL "text")
      set(flash ${n})
    else()
      math(EXPR ram "${ram} + ${n}")
    endif()
  endforeach()
  set(ram_${image} ${ram})
  set(flash_${image} ${flash})
endforeach()
math(EXPR added "${flash_with_tables} - ${flash_without_tables}")
check("ram_with_tables EQUAL ram_without_tables" "the tables take no SRAM: ${ram_with_tables} against ${ram_without_tables} bytes")
check("added GREATER_EQUAL 384" "the three tables are in flash: .text grew by ${added} bytes")

# The bytes in flash.
foreach(freq 1000 1005 1010)
  tonetab_mask_of_db("${WORK}/ref/${freq}.asm" want)
  tonetab_image_symbol(avr-nm avr-objdump "${dir}/with_tables.elf" tone8k_${freq} 128 got)
  check("got STREQUAL want" "tone8k_${freq} in flash holds the tool's mask:\n${got}\nwanted\n${want}")
endforeach()

# The detector from program memory, under simavr.
find_program(simavr simavr NO_CACHE)
if(NOT simavr AND "$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
  check("FALSE" "simavr is not installed")
elseif(NOT simavr)
  message("simavr is not installed: the AVR detector is not run")
else()
  set(dir "${WORK}/detector")
  configure_and_build("${SOURCE}/tests/consumer/avr-detector" "${dir}" BUILD "-DTONETAB_HOST_CXX=${CXX}"
    -DAVR_MCU=atmega1280 "-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/avr.cmake")
  check("rc EQUAL 0" "the AVR detector firmware builds: ${out}")
  if(rc EQUAL 0)
    execute_process(COMMAND "${simavr}" -m atmega1280 -f 16000000 "${dir}/detect.elf" TIMEOUT 60
      RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
    string(REGEX MATCHALL "tone [0-9]+ strongest [0-9]+ [a-z]+" lines "${said}")
    set(right 0)
    foreach(line IN LISTS lines)
      if(line MATCHES "^tone ([0-9]+) strongest ([0-9]+) same$" AND CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
        math(EXPR right "${right} + 1")
      endif()
    endforeach()
    string(FIND "${said}" "end" ended)
    check("right EQUAL 6 AND NOT ended EQUAL -1"
      "each of the 6 tones picks its own table, as table_for() gives it, in program memory: ${right} of 6:\n${said}")
    execute_process(COMMAND avr-nm "${dir}/detect.elf" OUTPUT_VARIABLE symbols)
    check("symbols MATCHES \"[0-9a-f]+ T tone_1000\n\" AND symbols MATCHES \"[0-9a-f]+ D tones_tables\n\""
      "the tables are in flash, the index in RAM:\n${symbols}")
  endif()
endif()
end_checks()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the AVR tables are in flash, the SRAM unchanged by them, ${added} bytes of flash; "
  "the detector reads them there")
