# A firmware project (tests/consumer) that takes its tables from
# tonetab_add_tables(): built, rebuilt without changes, with a changed
# setting, with a refused one, and configured for an aarch64 target.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DTOOL=<the tool built with the defaults>
#         [-DGENERATOR=... -DMAKE_PROGRAM=...] -P ConsumerTest.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Configures (and with BUILD builds) the consumer in <dir>; sets rc, out.
macro(consumer dir)
  configure_and_build("${SOURCE}/tests/consumer" "${dir}" ${ARGN})
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/FilesOf.cmake)

# The modification times of the *.asm files of dir, in one string.
function(times dir result)
  tonetab_times_of("${dir}" "*.asm" all)
  set(${result} "${all}" PARENT_SCOPE)
endfunction()

# The references: the tool's own tables for both sets.
file(MAKE_DIRECTORY "${WORK}/ref-a")
execute_process(COMMAND "${TOOL}" WORKING_DIRECTORY "${WORK}/ref-a" OUTPUT_QUIET RESULT_VARIABLE rc)
check("rc EQUAL 0" "the tool wrote the default tables")
file(WRITE "${WORK}/ref-b.cmake" [==[
set(TONETAB_BEG_FREQ 1000 CACHE STRING "")
set(TONETAB_END_FREQ 1010 CACHE STRING "")
set(TONETAB_STEP 5 CACHE STRING "")
set(TONETAB_DISKRET 0.000125 CACHE STRING "")
set(TONETAB_LABEL [=[; "B" tones;\nTONES_B:\n]=] CACHE STRING "")
]==])
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}/ref-b-build" ${generator_args} -C "${WORK}/ref-b.cmake"
                        -DTONETAB_TESTS=OFF OUTPUT_QUIET RESULT_VARIABLE rc)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/ref-b-build" --target tonetab OUTPUT_QUIET RESULT_VARIABLE rc2)
file(MAKE_DIRECTORY "${WORK}/ref-b")
execute_process(COMMAND "${WORK}/ref-b-build/tonetab" WORKING_DIRECTORY "${WORK}/ref-b" OUTPUT_QUIET RESULT_VARIABLE rc3)
check("rc EQUAL 0 AND rc2 EQUAL 0 AND rc3 EQUAL 0" "the tool built with the settings of tones_b wrote its tables")
tonetab_files_of("${WORK}/ref-a" "*.asm" ref_a)
tonetab_files_of("${WORK}/ref-b" "*.asm" ref_b)

# Two sets, byte for byte the tool's own, listed in TONETAB_FILES.
set(fw "${WORK}/fw")
consumer("${fw}" BUILD -DB_BEG=1000 -DB_STEP=5)
check("rc EQUAL 0" "the consumer builds: ${out}")
tonetab_files_of("${fw}/tonetab/tones_a" "*.asm" got_a)
tonetab_files_of("${fw}/tables/b" "*.asm" got_b)
check("got_a STREQUAL ref_a AND NOT got_a STREQUAL \"\"" "tones_a holds exactly the default tables")
check("got_b STREQUAL ref_b AND NOT got_b STREQUAL \"\"" "tables/b holds exactly the tables of tones_b's settings")
file(STRINGS "${fw}/files_a.txt" listed)
set(want "")
foreach(f RANGE 1480 1550)
  list(APPEND want "${fw}/tonetab/tones_a/${f}.asm")
endforeach()
check("listed STREQUAL want" "TONETAB_FILES of tones_a lists its 71 tables")

# Nothing changed: nothing written again.
times("${fw}/tonetab/tones_a" before_a)
times("${fw}/tables/b" before_b)
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.2)
consumer("${fw}" BUILD)
times("${fw}/tonetab/tones_a" after_a)
times("${fw}/tables/b" after_b)
check("rc EQUAL 0" "the consumer builds again")
check("before_a STREQUAL after_a AND before_b STREQUAL after_b" "an up-to-date build writes no table")
string(FIND "${out}" "files in" at)
check("at EQUAL -1" "an up-to-date build runs no generator")

# A changed setting: the new tables, the stale ones gone, the other set kept.
consumer("${fw}" BUILD -DB_BEG=1003)
check("rc EQUAL 0" "the consumer builds with a changed setting: ${out}")
file(GLOB names RELATIVE "${fw}/tables/b" "${fw}/tables/b/*")
list(SORT names)
check("names STREQUAL \"1003.asm;1008.asm;index.h\"" "only the tables of the changed setting are left: ${names}")
times("${fw}/tonetab/tones_a" after_change_a)
check("before_a STREQUAL after_change_a" "the other set is not written again")

# A refused argument stops the configure, naming the call and the argument.
consumer("${WORK}/fw-refused" -DB_BEG=1000 -DB_STEP=0)
string(FIND "${out}" "tonetab_add_tables(tones_b): tonetab-generate: --step = \"0\" is refused" at)
check("NOT rc EQUAL 0 AND NOT at EQUAL -1" "STEP 0 is refused, naming the call and the generator's option")

# A firmware build for an aarch64 target still gets the same tables.
find_program(cross_cc aarch64-linux-gnu-gcc NO_CACHE)
if(cross_cc)
  consumer("${WORK}/fw-aarch64" BUILD -DB_BEG=1000 -DB_STEP=5 -DCMAKE_SYSTEM_NAME=Linux
           -DCMAKE_SYSTEM_PROCESSOR=aarch64 -DCMAKE_C_COMPILER=${cross_cc})
  check("rc EQUAL 0" "the aarch64 consumer builds: ${out}")
  tonetab_files_of("${WORK}/fw-aarch64/tonetab/tones_a" "*.asm" cross_a)
  tonetab_files_of("${WORK}/fw-aarch64/tables/b" "*.asm" cross_b)
  check("cross_a STREQUAL ref_a AND cross_b STREQUAL ref_b" "the aarch64 consumer gets the same tables")
elseif("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
  check("FALSE" "aarch64-linux-gnu-gcc is not installed")
else()
  message("aarch64-linux-gnu-gcc is not installed: the cross-compiling consumer is not tried")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the consumer project failed")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the consumer project got its tables in every case")
