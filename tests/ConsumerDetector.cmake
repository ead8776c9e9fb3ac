# The host firmware of tests/consumer/detector, which links one set alone:
# it builds (the set brought the detector), and the bank over the set's
# index names each table as the strongest for its own sine bits. The set's
# TONETAB_SOURCES lists its sources (N.c, index.c), TONETAB_FILES its
# headers.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DGENERATOR_EXE=<tonetab-generate>
#         [-DGENERATOR=... -DMAKE_PROGRAM=...] -P ConsumerDetector.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/consumer/detector" -B "${WORK}" ${generator_args}
                        "-DTONETAB_SOURCE=${SOURCE}" "-DTONETAB_GENERATOR=${GENERATOR_EXE}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" -j 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
endif()
check("rc EQUAL 0" "the firmware with one set builds: ${out}")
if(rc EQUAL 0)
  execute_process(COMMAND "${WORK}/fw" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "[0-9]+ Hz: strongest [0-9]+ Hz[^\n]*passes" lines "${out}")
  list(LENGTH lines n)
  check("rc EQUAL 0 AND n EQUAL 6" "the bank over the index names each of the 6 tables for its own bits (status ${rc}):\n${out}")
endif()
file(STRINGS "${WORK}/set-properties.txt" properties)
list(GET properties 0 sources)
list(GET properties 1 files)
set(want_sources "")
set(want_files "")
foreach(f RANGE 1000 1100 20)
  list(APPEND want_sources "${WORK}/tonetab/tones_8k/${f}.c")
  list(APPEND want_files "${WORK}/tonetab/tones_8k/${f}.h")
endforeach()
list(APPEND want_sources "${WORK}/tonetab/tones_8k/index.c")
string(REPLACE ";" "," sources "${sources}")
string(REPLACE ";" "," want_sources "${want_sources}")
string(REPLACE ";" "," files "${files}")
string(REPLACE ";" "," want_files "${want_files}")
check("sources STREQUAL want_sources" "TONETAB_SOURCES lists the set's sources: ${sources}")
check("files STREQUAL want_files" "TONETAB_FILES lists the set's headers: ${files}")
end_checks()
file(REMOVE_RECURSE "${WORK}")
