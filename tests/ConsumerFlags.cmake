# The firmware of tests/consumer/hardfloat (Cortex-M4, hardware float, its
# CPU flags on its executable alone) configured and built: it links, its
# image uses VFP register arguments, the tables are where SECTION and ALIGN
# put them (and their declarations say so: the firmware checks the
# alignment when compiling).
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DCXX=<host C++> [-DGENERATOR=... -DMAKE_PROGRAM=...]
#         -P ConsumerFlags.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
find_program(arm_gcc arm-none-eabi-gcc NO_CACHE)
find_program(arm_readelf arm-none-eabi-readelf NO_CACHE)
if(NOT arm_gcc OR NOT arm_readelf)
  if("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
    message(FATAL_ERROR "gcc-arm-none-eabi is not installed")
  endif()
  message("SKIPPED: gcc-arm-none-eabi is needed for the hard-float firmware")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
set(here "${SOURCE}/tests/consumer/hardfloat")
configure_and_build("${here}" "${WORK}" BUILD "-DTONETAB_HOST_CXX=${CXX}"
  "-DCMAKE_TOOLCHAIN_FILE=${here}/toolchain.cmake")
check("rc EQUAL 0" "the hard-float firmware with its flags on its executable builds: ${out}")
if(rc EQUAL 0)
  execute_process(COMMAND "${arm_readelf}" -A "${WORK}/firmware.elf" OUTPUT_VARIABLE attributes)
  check("attributes MATCHES \"Tag_ABI_VFP_args: VFP registers\"" "the image passes floats in VFP registers: ${attributes}")
  execute_process(COMMAND "${arm_readelf}" -sW "${WORK}/firmware.elf" OUTPUT_VARIABLE symbols)
  # (The linker script merges .rodata.* into .rodata: the section shows in
  # the objects compiled for the firmware.)
  file(GLOB archives "${WORK}/*tones*.a")
  set(sections "")
  if(archives)
    execute_process(COMMAND "${arm_readelf}" -SW ${archives} OUTPUT_VARIABLE sections)
  endif()
  check("sections MATCHES \"\\\\.rodata\\\\.tones\"" "the tables are compiled into their section: ${archives} ${sections}")
  string(REGEX MATCH "\n *[0-9]+: ([0-9a-f]+) +128 OBJECT +GLOBAL +DEFAULT +([0-9]+) tone_1050\n" line "${symbols}")
  check("NOT line STREQUAL \"\"" "tone_1050 is a 128-byte object: ${symbols}")
  if(NOT line STREQUAL "")
    math(EXPR low "0x${CMAKE_MATCH_1} % 64")
    check("low EQUAL 0" "tone_1050 is 64-byte aligned: ${CMAKE_MATCH_1}")
  endif()
endif()
end_checks()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the hard-float firmware links with the tables and the detector compiled with its flags")
