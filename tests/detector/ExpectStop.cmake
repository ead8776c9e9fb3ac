# Runs PROGRAM with ARG and passes when it does not end normally (a trap
# stops it): cmake -DPROGRAM=<file> -DARG=<arg> -P ExpectStop.cmake
execute_process(COMMAND "${PROGRAM}" "${ARG}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ${ARG} ended normally:\n${out}")
endif()
message("stopped: ${rc}")
